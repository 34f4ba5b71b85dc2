/*
 * Builds small TrueType fonts byte by byte, and damages copies of a real one, to see which are
 * accepted by check_truetype and Font::from_bytes and what TrueTypeKerning reads from them. The
 * glyph helpers return outline bytes, a FontRecipe gathers them with the settings a test wants to
 * vary, and make_font lays out the tables and their directory. Refusal tests look for a phrase in
 * the reason and for the file name at the start of the loader's error. Kerning tests compare with
 * stb_truetype itself on whole fonts, and expect zero on damaged ones.
 */
#include "platform/render/truetype_check.h"

#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/font.h"

namespace bw::test {
namespace {

// A file that cannot be opened gives an empty vector and no error, which is why the seed test
// asserts that its bytes are not empty.
std::vector<std::uint8_t> read_font(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> dejavu() {
    return read_font(BW_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf");
}

using Bytes = std::vector<std::uint8_t>;

// Numbers in a TrueType file are big-endian. A negative value is stored in two's complement: -500
// goes in as 0xFE 0x0C.
void put16(Bytes& b, int v) {
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
    b.push_back(static_cast<std::uint8_t>(v & 0xff));
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, static_cast<int>(v >> 16));
    put16(b, static_cast<int>(v & 0xffff));
}

// Glyph outlines for the small fonts of these tests.
Bytes square() {  // one contour of four on-curve points
    Bytes g;
    put16(g, 1);
    // The bounding box as xMin, yMin, xMax, yMax. With the contour count before it, it makes up
    // the ten-byte glyph header.
    for (int v : {0, 0, 500, 500})
        put16(g, v);
    put16(g, 3);  // last point of the contour
    put16(g, 0);  // no instructions
    // Flag 0x01 means on the curve. With no other bit set, each point's x and y steps both follow
    // as full 16-bit numbers.
    g.insert(g.end(), 4, 0x01);
    // Coordinates are steps from the point before: x runs 0, 500, 500, 0 here, and the next loop
    // takes y through 0, 0, 500, 500.
    for (int dx : {0, 500, 0, -500})
        put16(g, dx);
    for (int dy : {0, 0, 500, 0})
        put16(g, dy);
    return g;
}
// A glyph made of the glyphs whose indices are in `parts`, each shifted sideways by `dx`. In the
// default flags, bit 0x0001 makes the two placement numbers 16-bit and bit 0x0002 makes them x and
// y offsets. Without 0x0002 they are point numbers to be matched up.
Bytes composite(std::vector<int> parts, int flags = 0x0003, int dx = 0) {
    Bytes g;
    // A negative contour count is what marks a composite glyph.
    put16(g, -1);
    for (int v : {0, 0, 500, 500})
        put16(g, v);
    for (size_t i = 0; i < parts.size(); ++i) {
        // 0x20 announces another part after this one. On the last part it would send a reader past
        // the end of the glyph.
        put16(g, flags | (i + 1 < parts.size() ? 0x20 : 0));
        put16(g, parts[i]);
        put16(g, dx);
        put16(g, 0);
    }
    return g;
}

// The defaults describe a sound font, so a case names just the fields it wants to break.
struct FontRecipe {
    std::vector<Bytes> glyphs = {{}, square()};  // glyph 0 empty, glyph 1 a square
    int map_to = 1;                              // glyph of every character
    // Format 13 gives one glyph to a whole range, so 'A' and 'z' both become map_to. Format 12
    // would count up from it and soon ask for glyphs the font does not have.
    int map_format = 13;
    int ascent = 800, descent = -200;
    bool outlines = true;
    std::uint32_t loca_shift = 0;  // added to the offset of glyph 1
};

// A TrueType file with the tables stb_truetype reads, glyf last so that an outline that runs
// on runs off the end of the file.
Bytes make_font(const FontRecipe& s) {
    const int n = static_cast<int>(s.glyphs.size());
    Bytes head(54, 0);
    // Low byte of the format field at offset 50. It has to agree with the 32-bit entries written
    // to loca below: with 0 they would be read as 16-bit halves.
    head[51] = 1;  // long glyph offsets
    Bytes hhea;
    put32(hhea, 0x00010000);
    put16(hhea, s.ascent);
    put16(hhea, s.descent);
    // Zeros up to offset 34, where the number of full metric entries sits. It is n, since hmtx
    // below has a width and a bearing for every glyph.
    hhea.resize(34, 0);
    put16(hhea, n);
    Bytes maxp;
    put32(maxp, 0x00005000);
    put16(maxp, n);
    Bytes hmtx;
    for (int i = 0; i < n; ++i) {
        put16(hmtx, 600);
        put16(hmtx, 0);
    }
    Bytes glyf, loca;
    for (int i = 0; i < n; ++i) {
        // The shift moves the start of glyph 1 and leaves the next entry alone, so just this one
        // outline is misplaced.
        put32(loca, static_cast<std::uint32_t>(glyf.size()) + (i == 1 ? s.loca_shift : 0));
        glyf.insert(glyf.end(), s.glyphs[static_cast<size_t>(i)].begin(),
                    s.glyphs[static_cast<size_t>(i)].end());
    }
    // One entry more than there are glyphs, because a glyph's length is the next entry minus its
    // own. The default recipe gives 0, 0, 34: glyph 0 is empty and the square takes 34 bytes.
    put32(loca, static_cast<std::uint32_t>(glyf.size()));
    Bytes cmap;
    put16(cmap, 0);
    put16(cmap, 1);
    put16(cmap, 3);   // Microsoft
    put16(cmap, 10);  // Unicode, full
    // The subtable starts after the 4-byte header and the single 8-byte record.
    put32(cmap, 12);
    // In ascending order, as a reader may search them by halving. Together they hold all of
    // some_characters(): 0xe9 is in the second range and 0x20AC is the last of the third.
    const std::vector<std::pair<int, int>> ranges = {{32, 126}, {160, 255}, {0x2013, 0x20AC}};
    // Just the number follows the recipe. The layout after it stays that of format 13.
    put16(cmap, s.map_format);
    put16(cmap, 0);
    // 16 bytes of header and 12 for each range, so 52 with three ranges.
    put32(cmap, static_cast<std::uint32_t>(16 + 12 * ranges.size()));
    put32(cmap, 0);
    put32(cmap, static_cast<std::uint32_t>(ranges.size()));
    for (auto [first, last] : ranges) {
        put32(cmap, static_cast<std::uint32_t>(first));
        put32(cmap, static_cast<std::uint32_t>(last));
        put32(cmap, static_cast<std::uint32_t>(s.map_to));
    }
    std::vector<std::pair<const char*, const Bytes*>> tables = {
        {"cmap", &cmap}, {"head", &head}, {"hhea", &hhea}, {"hmtx", &hmtx},
        {"loca", &loca}, {"maxp", &maxp}, {"glyf", &glyf}};
    // glyf is the last entry, so pop_back removes the outlines. The file then opens with OTTO, the
    // mark of a font with PostScript outlines, instead of the TrueType version number.
    if (!s.outlines) tables.pop_back();
    Bytes font;
    if (s.outlines)
        put32(font, 0x00010000);
    else
        font.insert(font.end(), {'O', 'T', 'T', 'O'});
    put16(font, static_cast<int>(tables.size()));
    put16(font, 0);
    put16(font, 0);
    put16(font, 0);
    // Table data follows the 12-byte header and a 16-byte record for each table, so it starts at
    // 124 with seven tables.
    std::uint32_t offset = static_cast<std::uint32_t>(12 + 16 * tables.size());
    for (auto [tag, bytes] : tables) {
        font.insert(font.end(), tag, tag + 4);
        put32(font, 0);
        put32(font, offset);
        put32(font, static_cast<std::uint32_t>(bytes->size()));
        // The offsets are added up in the order of `tables` with no padding, so the loop that
        // appends the data must keep that same order.
        offset += static_cast<std::uint32_t>(bytes->size());
    }
    for (auto [tag, bytes] : tables)
        font.insert(font.end(), bytes->begin(), bytes->end());
    return font;
}

std::vector<int> some_characters() {
    return {'?', 'A', 'z', 0xe9, 0x20AC};
}

TEST(TrueTypeCheck, SoundFontsPassAndBake) {
    EXPECT_EQ(check_truetype(dejavu(), some_characters()), "");
    EXPECT_EQ(check_truetype(make_font({}), some_characters()), "");
    std::string error;
    std::unique_ptr<Font> font = Font::from_bytes(make_font({}), "small.ttf", &error);
    ASSERT_TRUE(font) << error;
    // Both letters map to the square, whose advance is 600 units, so the text must have a width.
    EXPECT_GT(font->measure("AB", 20).x, 0.0f);
    // Parts of a composite glyph are followed, once each.
    FontRecipe parts;
    // Glyph 1 uses glyph 2 twice and meets it a third time through glyph 3. Such repeats are fine;
    // a glyph inside itself is what gets refused.
    parts.glyphs = {{}, composite({2, 2, 3}), square(), composite({2})};
    EXPECT_EQ(check_truetype(make_font(parts), some_characters()), "");
}

TEST(TrueTypeCheck, RefusesWhatStbTruetypeWouldReadPastTheFileOrAssertOn) {
    std::vector<Bytes> chain;
    chain.push_back({});
    // Glyphs 1 to 39 each contain the next one, down to the square at 40. There is no loop in
    // this, just 39 steps of nesting.
    for (int i = 1; i < 40; ++i)
        chain.push_back(composite({i + 1}));
    chain.push_back(square());
    Bytes runs_on = square();
    // A y step takes two bytes, so this also cuts into the step before the last. With glyf at the
    // end of the file, the missing bytes lie outside it.
    runs_on.resize(runs_on.size() - 3);  // the last y coordinate is cut
    Bytes ends_off;                      // one off-curve point that starts and ends its contour
    put16(ends_off, 1);
    for (int v : {0, 0, 5, 5})
        put16(ends_off, v);
    put16(ends_off, 0);
    put16(ends_off, 0);
    // Flag 0x00 is a point off the curve with two 16-bit steps, both of them 5.
    ends_off.insert(ends_off.end(), {0x00, 0, 5, 0, 5});
    Bytes inverted = square();  // found by fuzzing: the atlas packer ran past its list
    // Byte 6 is the high byte of xMax, so 500 (0x01F4) turns into 0xF0F4, which is -3852.
    inverted[6] = 0xf0;         // xMax far below xMin
    // `reason` is a fragment to be found in the text of check_truetype. The broken outlines sit at
    // glyph 1, where map_to sends the characters. In the moved part the right edge lands at 500 +
    // 32600 = 33100, above the 32767 that a 16-bit int can hold.
    const struct {
        const char* name;
        FontRecipe font;
        const char* reason;
    } cases[] = {
        {"inverted bounding box", {.glyphs = {{}, inverted}}, "bounding box is inverted"},
        // Found by fuzzing: the moved points are stored as 16-bit ints.
        {"part moved out of range",
         {.glyphs = {{}, composite({2}, 0x0003, 32600), square()}},
         "out of range"},
        {"composite containing itself", {.glyphs = {{}, composite({1})}}, "contains itself"},
        {"composite placed by points", {.glyphs = {{}, composite({0}, 0x0001)}}, "by points"},
        {"nesting too deep", {.glyphs = chain}, "nest too deep"},
        {"outline cut short", {.glyphs = {{}, runs_on}}, "cut short"},
        {"contour ending where it starts", {.glyphs = {{}, ends_off}}, "ends where it starts"},
        {"glyph beyond the font", {.map_to = 7}, "a glyph it does not have"},
        {"map format 2", {.map_format = 2}, "not supported"},
        {"no outlines", {.outlines = false}, "no TrueType outlines"},
        {"glyph offset past the file", {.loca_shift = 1u << 30}, "cut short"},
        {"no line height", {.ascent = 100, .descent = 100}, "no room for a line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string reason = check_truetype(make_font(c.font), some_characters());
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        std::string error;
        EXPECT_FALSE(Font::from_bytes(make_font(c.font), "bad.ttf", &error));
        // rfind from position 0 can match at the very start alone, so this is a test of the
        // prefix.
        EXPECT_EQ(error.rfind("font bad.ttf: not a usable TrueType font (", 0), 0u) << error;
    }
}

// Offset in DejaVuSans.ttf of the directory record of `tag`.
std::size_t record_of(const Bytes& font, const std::string& tag) {
    // Steps over the 16-byte records that follow the 12-byte header. The table count is not
    // consulted, so the search ends at the first match or at the end of the file.
    for (std::size_t at = 12; at + 16 <= font.size(); at += 16)
        if (std::string(font.begin() + static_cast<std::ptrdiff_t>(at),
                        font.begin() + static_cast<std::ptrdiff_t>(at) + 4) == tag)
            return at;
    // No record can begin before byte 12, so 0 is free to mean not found.
    return 0;
}

TEST(TrueTypeCheck, ACutOrDamagedFontIsRefusedOrReadOnlyWithinItsBytes) {
    const Bytes whole = dejavu();
    struct Case {
        std::string name;
        Bytes bytes;
        bool loads;
    };
    std::vector<Case> cases;
    // Eleven bytes are one short of the directory header; twelve are the header with no record
    // after it.
    for (std::size_t size : {std::size_t{0}, std::size_t{11}, std::size_t{12}, std::size_t{200},
                             std::size_t{60000}, whole.size() / 2})
        cases.push_back({"cut to " + std::to_string(size),
                         Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)),
                         false});
    // The last table (prep) is not read: cutting into it leaves a usable font.
    cases.push_back({"last table cut", Bytes(whole.begin(), whole.end() - 1), true});
    Bytes far_map = whole;
    // Byte 8 of a record is the top byte of the table's offset, which becomes more than two
    // thousand million.
    far_map[record_of(far_map, "cmap") + 8] = 0x7f;
    cases.push_back({"character map past the end", far_map, false});
    Bytes far_outlines = whole;
    // Byte 9 is the second byte of the offset, which puts the table some 8.3 million bytes into
    // the file.
    far_outlines[record_of(far_outlines, "glyf") + 9] = 0x7f;
    cases.push_back({"outlines past the end", far_outlines, false});
    Bytes short_metrics =
        whole;  // numOfLongHorMetrics 0: the first glyph's metrics lie before hmtx
    const std::size_t record = record_of(short_metrics, "hhea");
    ASSERT_NE(record, 0u);
    // Puts the table's offset together from its lower three bytes, which is enough for a file
    // below 16 MB.
    const std::size_t hhea = std::size_t{short_metrics[record + 9]} << 16 |
                             std::size_t{short_metrics[record + 10]} << 8 |
                             short_metrics[record + 11];
    short_metrics[hhea + 34] = short_metrics[hhea + 35] = 0;
    cases.push_back({"no long metrics", short_metrics, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::unique_ptr<Font> font = Font::from_bytes(c.bytes, "cut.ttf", &error);
        EXPECT_EQ(font != nullptr, c.loads) << error;
        if (font) continue;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(error.rfind("font cut.ttf: ", 0), 0u) << error;
    }
}

TEST(TrueTypeKerning, GivesTheValuesOfStbTruetypeForASoundFont) {
    Bytes font = dejavu();
    stbtt_fontinfo info;
    // stb_truetype keeps a pointer to these bytes, so `font` must stay alive and unchanged while
    // `info` is in use.
    ASSERT_TRUE(stbtt_InitFont(&info, font.data(), 0));
    TrueTypeKerning kerning(font);
    ASSERT_TRUE(kerning.has_kerning());
    int kerned = 0;
    for (int a = 32; a < 127; ++a) {
        for (int b = 32; b < 127; ++b) {
            const int expected = stbtt_GetCodepointKernAdvance(&info, a, b);
            ASSERT_EQ(kerning.advance(a, b), expected) << char(a) << char(b);
            // Counts the pairs that are kerned at all. Without it the test would also pass if both
            // sides answered zero throughout.
            kerned += expected != 0;
        }
    }
    EXPECT_GT(kerned, 100);
    EXPECT_LT(kerning.advance('A', 'V'), 0);
}

TEST(TrueTypeKerning, SmallFontsOfEveryTableKindMatchStbTruetype) {
    // The fuzzing seeds: character maps of format 4 and 12, a kern table, GPOS pair
    // adjustments of format 1 and 2 (fuzz/make_seeds.py).
    for (const char* name : {"format4.ttf", "format12.ttf", "composite.ttf", "off_curve.ttf",
                             "kern.ttf", "gpos.ttf"}) {
        SCOPED_TRACE(name);
        Bytes font = read_font(std::string(BW_SOURCE_DIR "/fuzz/seeds/ttf/") + name);
        ASSERT_FALSE(font.empty());
        EXPECT_EQ(check_truetype(font, some_characters()), "");
        std::string error;
        EXPECT_TRUE(Font::from_bytes(font, name, &error)) << error;
        stbtt_fontinfo info;
        ASSERT_TRUE(stbtt_InitFont(&info, font.data(), 0));
        TrueTypeKerning kerning(font);
        for (int a = 32; a < 127; ++a)
            for (int b = 32; b < 127; ++b)
                ASSERT_EQ(kerning.advance(a, b), stbtt_GetCodepointKernAdvance(&info, a, b))
                    << char(a) << char(b);
        for (int g = 0; g < 4; ++g)
            EXPECT_EQ(kerning.glyph('A' + g), stbtt_FindGlyphIndex(&info, 'A' + g));
    }
    // Fixed values in font units, besides the agreement above, so that a mistake made alike by
    // both readers would show.
    EXPECT_EQ(
        TrueTypeKerning(read_font(BW_SOURCE_DIR "/fuzz/seeds/ttf/kern.ttf")).advance('A', 'B'),
        -50);
    EXPECT_EQ(
        TrueTypeKerning(read_font(BW_SOURCE_DIR "/fuzz/seeds/ttf/gpos.ttf")).advance('A', 'B'),
        -40);
    EXPECT_EQ(
        TrueTypeKerning(read_font(BW_SOURCE_DIR "/fuzz/seeds/ttf/gpos.ttf")).advance('B', 'C'),
        -30);
}

TEST(TrueTypeKerning, ADamagedTableGivesNoKerningRatherThanAStrayRead) {
    Bytes cut = dejavu();
    cut.resize(5000);  // inside the GPOS table, before the character map
    Bytes far = dejavu();
    // The GPOS record (third in DejaVu's directory) points far past the end of the file.
    ASSERT_EQ(std::string(far.begin() + 12 + 32, far.begin() + 12 + 36), "GPOS");
    // Top byte of the table's offset in the third record: 12 for the header, 32 for two records, 8
    // into this one.
    far[12 + 32 + 8] = 0x7f;
    for (const Bytes& font : {cut, far}) {
        // Built straight from the bytes with no check_truetype call first, so the damage reaches
        // the class itself. A whole DejaVu gives 'A' and 'V' a negative value, so zero here means
        // the table was left out.
        TrueTypeKerning kerning(font);
        for (int a : {int{'A'}, int{'V'}, int{'T'}, 0xe9})
            for (int b : {int{'A'}, int{'V'}, int{'o'}, 0x20AC})
                EXPECT_EQ(kerning.advance(a, b), 0);
    }
}

}  // namespace
}  // namespace bw::test
