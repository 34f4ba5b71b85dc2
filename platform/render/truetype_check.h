// TrueType files checked before stb_truetype reads them, and kerning read safely.
//
// stb_truetype trusts every offset and count in a font file. check_truetype follows the
// reads it makes for what the engine does with a font (the table directory, the metrics
// tables, the character map of the baked characters, the outlines of their glyphs, composite
// glyphs included) and refuses a file where one of them would leave the file's bytes, or where
// stb_truetype would stop the program on an assertion. Kerning is never asked of
// stb_truetype: TrueTypeKerning reads the same tables with every read bounded.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace bw {

/// Empty when stb_truetype may bake `codepoints` from `font` (a single TrueType font with
/// glyf outlines, offset 0); otherwise a short reason ("the character map is cut short").
std::string check_truetype(std::span<const std::uint8_t> font, std::span<const int> codepoints);

/// Kerning between two characters, in font units, from the GPOS pair adjustments or, when the
/// font has no GPOS table, the kern table: the values stb_truetype gives for a sound file, and
/// 0 wherever a read would leave the font's bytes.
class TrueTypeKerning {
public:
    explicit TrueTypeKerning(std::span<const std::uint8_t> font);
    /// True when the font has a kerning table at all.
    bool has_kerning() const { return gpos_ != 0 || kern_ != 0; }
    int advance(int codepoint1, int codepoint2) const;
    /// The glyph of a character (0 when it has none or the map is unsound).
    int glyph(int codepoint) const;

private:
    std::span<const std::uint8_t> font_;
    std::uint32_t index_map_ = 0;
    std::uint32_t gpos_ = 0, kern_ = 0;
};

}  // namespace bw
