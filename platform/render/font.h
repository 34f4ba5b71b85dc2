// Fonts from TrueType files: a baked glyph atlas and text layout, all on the CPU.
//
// Loading, measuring and laying out text need no GL context, so UI layout works headless;
// the Renderer uploads the atlas the first time it draws with the font. Text is UTF-8 with
// "\n" line breaks; Latin-1 and a few typographic marks are baked, others draw as '?'.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/rect.h"

namespace bw {

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

/// One glyph placed on screen: its pixel rectangle and the atlas area (0..1) it shows.
struct GlyphQuad {
    Rect rect;
    Vec2 uv0;  ///< top-left of the glyph in the atlas
    Vec2 uv1;  ///< bottom-right
};

/// A text fitted to a box (Font::fit).
struct TextFit {
    std::string text;   ///< its lines, joined by "\n"
    float size = 0;     ///< em height in pixels
    Vec2 extent;        ///< width of the widest line and height of the block, pixels
    bool fits = false;  ///< the block lies within the box
};

class Font {
public:
    /// Loads a TTF file and bakes its atlas at `bake_pixels` high; nullptr and a one-line
    /// `error` when the file is missing or not a font.
    static std::unique_ptr<Font> load(const std::string& path, std::string* error,
                                      float bake_pixels = 64.0f);
    /// The same from the bytes of a font file; `path` names it in errors.
    static std::unique_ptr<Font> from_bytes(std::vector<std::uint8_t> bytes,
                                            const std::string& path, std::string* error,
                                            float bake_pixels = 64.0f);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Distance between two baselines at `pixel_size` (the font's em height in pixels).
    float line_height(float pixel_size) const;
    /// Height above the baseline of the tallest glyphs at `pixel_size`.
    float ascent(float pixel_size) const;
    /// Width of the widest line and height of the block of lines, in pixels.
    Vec2 measure(std::string_view text, float pixel_size) const;
    /// `text` with line breaks added between words wherever a line would be wider than
    /// `width` pixels at `pixel_size`; a word wider than that stands alone on its line.
    /// Spaces at the added breaks and at the ends of lines are dropped; the lines given by
    /// "\n" are kept.
    std::string wrap(std::string_view text, float pixel_size, float width) const;
    /// Fits `text` to a box of `box` pixels: at `pixel_size` or, with `min_size` above 0, at
    /// the largest size from `pixel_size` down to `min_size` at which the block fits (at
    /// `min_size` when none does). With `wrap` the lines break between words as wrap() does.
    TextFit fit(std::string_view text, Vec2 box, float pixel_size, float min_size, bool wrap) const;
    /// Places the glyphs of `text` inside `box` with the given alignment; appends to `out`.
    /// Text larger than the box overflows it around the aligned edge.
    void layout(std::string_view text, const Rect& box, float pixel_size, HAlign h, VAlign v,
                std::vector<GlyphQuad>* out) const;

    /// The atlas: one coverage byte a texel, top row first.
    int atlas_width() const;
    int atlas_height() const;
    const std::uint8_t* atlas_pixels() const;
    /// Unique for the life of the program; the Renderer keys its atlas textures by it.
    std::uint64_t id() const;
    const std::string& path() const;

    struct Impl;

private:
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace bw
