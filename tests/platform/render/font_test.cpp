/*
 * Checks how a font is loaded, measured, laid out, wrapped and shrunk to fit, and that its atlas
 * really holds glyphs. The fixture loads the same real font file anew for each test, so no test
 * depends on another. Expected values are mostly relations with a tolerance, not exact pixels, and
 * the methods check one another: wrapped lines and fitted texts are measured again with measure().
 * Layout results are judged by their quads, whose rectangles give the place on screen and whose uv
 * corners give the place in the atlas.
 */
#include "platform/render/font.h"

#include <gtest/gtest.h>

#include <fstream>

namespace bw {
namespace {

class FontTest : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so the tests can use the
    // font without checking the pointer.
    void SetUp() override {
        std::string error;
        font = Font::load(BW_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf", &error);
        ASSERT_TRUE(font) << error;
    }
    // The smallest rectangle around all quads. The limits start inside out, so the first quad
    // replaces all four; with no quads the result would have a hugely negative size, which is why
    // the caller checks the count first.
    Rect bounds(const std::vector<GlyphQuad>& quads) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const GlyphQuad& q : quads) {
            x0 = std::min(x0, q.rect.x);
            y0 = std::min(y0, q.rect.y);
            x1 = std::max(x1, q.rect.right());
            y1 = std::max(y1, q.rect.bottom());
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    std::unique_ptr<Font> font;
};

TEST_F(FontTest, BadFontFilesGiveOneLineErrors) {
    // A file that exists but holds no font, so that the loop covers a failure to parse as well as
    // a failure to open.
    const std::string junk = ::testing::TempDir() + "/junk.ttf";
    std::ofstream(junk) << "this is not a font at all";
    for (const std::string& path : {std::string("/no/such/font.ttf"), junk}) {
        std::string error;
        EXPECT_FALSE(Font::load(path, &error));
        // The message has to name the path and stay on one line.
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST_F(FontTest, MeasureGrowsWithTextAndSizeAndLines) {
    Vec2 one = font->measure("Bridge", 20);
    EXPECT_GT(one.x, 20.0f);
    // Six letters at 20 pixels stay under 6 * 20 = 120, as they are on average narrower than the
    // font size.
    EXPECT_LT(one.x, 120.0f);
    EXPECT_GT(font->measure("Bridgeworks", 20).x, one.x);
    EXPECT_NEAR(font->measure("Bridge", 40).x, 2 * one.x, 1.0f);
    Vec2 two = font->measure("Bridge\nBridge", 20);
    EXPECT_FLOAT_EQ(two.x, one.x);
    // A second line adds exactly one line height and leaves the width alone.
    EXPECT_NEAR(two.y - one.y, font->line_height(20), 1e-3f);
    EXPECT_FLOAT_EQ(font->measure("", 20).x, 0.0f);
    // The widest line counts.
    EXPECT_FLOAT_EQ(font->measure("a\nBridge\nb", 20).x, one.x);
}

TEST_F(FontTest, LayoutAlignsTheBlockInsideItsBox) {
    const Rect box{100, 50, 300, 200};
    struct Case {
        HAlign h;
        VAlign v;
    };
    const Case cases[] = {{HAlign::Left, VAlign::Top},
                          {HAlign::Center, VAlign::Middle},
                          {HAlign::Right, VAlign::Bottom},
                          {HAlign::Center, VAlign::Top}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.h) << "/" << static_cast<int>(c.v));
        std::vector<GlyphQuad> quads;
        font->layout("HHHH", box, 30, c.h, c.v, &quads);
        ASSERT_EQ(quads.size(), 4u);
        Rect b = bounds(quads);
        const float slack = 4.0f;  // side bearings and the space above capitals
        // For a block 80 wide in this box, left gives x = 100, right gives 400 - 80 = 320 and
        // center gives 100 + (300 - 80) / 2 = 210.
        float want_x = c.h == HAlign::Left    ? box.x
                       : c.h == HAlign::Right ? box.right() - b.width
                                              : box.x + (box.width - b.width) / 2;
        EXPECT_NEAR(b.x, want_x, slack);
        if (c.v == VAlign::Top) {
            EXPECT_GE(b.y, box.y);
            // The ink may start up to 30 * 0.4 = 12 pixels below the box's top, here between 50
            // and 62, because a line has room above its capitals.
            EXPECT_LT(b.y, box.y + 30 * 0.4f);
        }
        if (c.v == VAlign::Bottom) {
            EXPECT_LE(b.bottom(), box.bottom());
            // Likewise at the bottom: capitals end above the room kept for descenders, so the ink
            // ends between 238 and 250.
            EXPECT_GT(b.bottom(), box.bottom() - 30 * 0.4f);
        }
        if (c.v == VAlign::Middle) {
            EXPECT_NEAR(b.y + b.height / 2, box.y + box.height / 2, 6.0f);
        }
    }
}

TEST_F(FontTest, LineBreaksStartANewLineAndSpacesDrawNothing) {
    std::vector<GlyphQuad> quads;
    font->layout("A B\nC", {0, 0, 400, 400}, 24, HAlign::Left, VAlign::Top, &quads);
    ASSERT_EQ(quads.size(), 3u);  // the space has no quad
    // Quads come in text order without the space, so index 1 is B and index 2 is C.
    EXPECT_NEAR(quads[2].rect.y - quads[0].rect.y, font->line_height(24), 1.0f);
    EXPECT_NEAR(quads[2].rect.x, quads[0].rect.x, 2.0f);
    EXPECT_GT(quads[1].rect.x, quads[0].rect.right());
}

TEST_F(FontTest, WrapBreaksBetweenWordsToKeepLinesWithinTheWidth) {
    const float px = 20;
    // Taken from the font itself, so the expected breaks hold whatever its glyph widths are; the
    // extra pixel keeps rounding from splitting the pair.
    const float w = font->measure("Hello Grivo", px).x + 1;  // "Hello Grivo" just fits
    struct Case {
        const char* text;
        const char* wrapped;
    };
    // A line is changed only where it is too wide. In the fourth case the given line break stays,
    // but " Go to the river" has to be wrapped and so loses its leading space, while " Go to" fits
    // and keeps it.
    const Case cases[] = {
        {"Hello Grivo Engineer", "Hello Grivo\nEngineer"},
        {"Hello Grivo", "Hello Grivo"},
        {"Hello   Grivo  Engineer ", "Hello Grivo\nEngineer"},  // spaces at breaks go
        {"Hello Grivo \n Go to the river", "Hello Grivo\nGo to the\nriver"},
        {" Go to", " Go to"},  // a line that fits keeps its leading space
        {"Constructionsiteengineering is hard",
         "Constructionsiteengineering\nis hard"},  // a long word stands alone
        {"", ""},
        {"a\n\nb", "a\n\nb"},  // empty lines are kept
    };
    for (const Case& c : cases) {
        std::string out = font->wrap(c.text, px, w);
        EXPECT_EQ(out, c.wrapped) << c.text;
        // Every line of more than one word keeps within the width.
        std::size_t start = 0;
        for (;;) {
            std::size_t end = out.find('\n', start);
            // On the last line end is npos, which substr takes as the rest of the string.
            std::string line = out.substr(start, end == std::string::npos ? end : end - start);
            EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
            // A lone word may be wider than the limit, since words are not split; just lines with
            // a space are held to it.
            if (line.find(' ') != std::string::npos) {
                EXPECT_LE(font->measure(line, px).x, w) << line;
            }
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
}

TEST_F(FontTest, BestFitShrinksATextDownToItsMinimumSize) {
    const std::string text = "CONSTRUCT THE BRIDGE UNDERWATER FOUNDATION USING TOWER CRANE.";
    const Vec2 box{300, 80};
    struct Case {
        const char* what;
        float size, min_size;
        bool wrap;
        bool fits;
        float at_most;  // the size drawn is at most this
    };
    // A minimum of 0 turns best fit off. The limit of 29.9 in the second row proves that the size
    // really dropped below 30.
    const Case cases[] = {
        {"too big, no best fit: drawn at its size", 30, 0, true, false, 30},
        {"best fit finds a smaller size that fits", 30, 8, true, true, 29.9f},
        {"without wrapping it must shrink further", 30, 8, false, true, 18},
        {"a minimum that is still too big stays at the minimum", 30, 25, true, false, 25},
        {"a text that fits keeps its size", 12, 8, true, true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextFit f = font->fit(text, box, c.size, c.min_size, c.wrap);
        EXPECT_EQ(f.fits, c.fits);
        EXPECT_LE(f.size, c.at_most);
        // The floor of 1 is for the row whose minimum is 0.
        EXPECT_GE(f.size, std::max(c.min_size, 1.0f));
        // The returned text already holds its line breaks, so measuring it at the returned size
        // has to give the reported extent.
        Vec2 m = font->measure(f.text, f.size);
        EXPECT_FLOAT_EQ(m.x, f.extent.x);
        EXPECT_FLOAT_EQ(m.y, f.extent.y);
        if (c.fits) {
            EXPECT_LE(f.extent.x, box.x + 0.5f);
            EXPECT_LE(f.extent.y, box.y + 0.5f);
            // Best fit is the largest size that fits, within its search step.
            if (f.size < c.size) {
                // With a minimum of 0 this tries exactly the given size. If 0.2 more still fitted,
                // the search would have stopped too early.
                TextFit bigger = font->fit(text, box, f.size + 0.2f, 0, c.wrap);
                EXPECT_FALSE(bigger.fits) << "size " << f.size;
            }
        }
        EXPECT_EQ(f.text.find("  "), std::string::npos);
    }
}

TEST_F(FontTest, UnbakedAndMalformedCharactersDrawAsQuestionMarks) {
    std::vector<GlyphQuad> q, unknown, broken;
    // An empty box still yields quads: layout places text by the box but does not drop what falls
    // outside it.
    font->layout("?", {}, 20, HAlign::Left, VAlign::Top, &q);
    font->layout("\xE4\xB8\xAD", {}, 20, HAlign::Left, VAlign::Top, &unknown);  // a CJK glyph
    // 0xC3 opens a two-byte sequence whose second byte is absent. It still has to give one quad,
    // as do the three bytes of the character above.
    font->layout("\xC3", {}, 20, HAlign::Left, VAlign::Top, &broken);           // cut UTF-8
    ASSERT_EQ(q.size(), 1u);
    ASSERT_EQ(unknown.size(), 1u);
    ASSERT_EQ(broken.size(), 1u);
    // An equal uv corner means the same glyph in the atlas.
    EXPECT_EQ(unknown[0].uv0, q[0].uv0);
    EXPECT_EQ(broken[0].uv0, q[0].uv0);
    std::vector<GlyphQuad> accented;
    font->layout("\xC3\xA9", {}, 20, HAlign::Left, VAlign::Top, &accented);  // é is baked
    ASSERT_EQ(accented.size(), 1u);
    EXPECT_NE(accented[0].uv0, q[0].uv0);
}

TEST_F(FontTest, AtlasHoldsCoverageForTheGlyphs) {
    ASSERT_GT(font->atlas_width(), 0);
    std::vector<GlyphQuad> quads;
    font->layout("W", {}, 64, HAlign::Left, VAlign::Top, &quads);
    ASSERT_EQ(quads.size(), 1u);
    const auto w = static_cast<float>(font->atlas_width());
    const auto h = static_cast<float>(font->atlas_height());
    // The uv corners are fractions of the atlas, so multiplying by its size gives the glyph's
    // texel range.
    int x0 = static_cast<int>(quads[0].uv0.x * w), x1 = static_cast<int>(quads[0].uv1.x * w);
    int y0 = static_cast<int>(quads[0].uv0.y * h), y1 = static_cast<int>(quads[0].uv1.y * h);
    int full = 0;
    // The atlas is stored row by row with one coverage value per texel; values above 200 count as
    // nearly solid ink.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            full += font->atlas_pixels()[y * font->atlas_width() + x] > 200;
    EXPECT_GT(full, 100);
}

}  // namespace
}  // namespace bw
