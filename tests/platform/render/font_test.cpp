#include "platform/render/font.h"

#include <gtest/gtest.h>

#include <fstream>

namespace bw {
namespace {

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font = Font::load(BW_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf", &error);
        ASSERT_TRUE(font) << error;
    }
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
    const std::string junk = ::testing::TempDir() + "/junk.ttf";
    std::ofstream(junk) << "this is not a font at all";
    for (const std::string& path : {std::string("/no/such/font.ttf"), junk}) {
        std::string error;
        EXPECT_FALSE(Font::load(path, &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST_F(FontTest, MeasureGrowsWithTextAndSizeAndLines) {
    Vec2 one = font->measure("Bridge", 20);
    EXPECT_GT(one.x, 20.0f);
    EXPECT_LT(one.x, 120.0f);
    EXPECT_GT(font->measure("Bridgeworks", 20).x, one.x);
    EXPECT_NEAR(font->measure("Bridge", 40).x, 2 * one.x, 1.0f);
    Vec2 two = font->measure("Bridge\nBridge", 20);
    EXPECT_FLOAT_EQ(two.x, one.x);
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
        float want_x = c.h == HAlign::Left    ? box.x
                       : c.h == HAlign::Right ? box.right() - b.width
                                              : box.x + (box.width - b.width) / 2;
        EXPECT_NEAR(b.x, want_x, slack);
        if (c.v == VAlign::Top) {
            EXPECT_GE(b.y, box.y);
            EXPECT_LT(b.y, box.y + 30 * 0.4f);
        }
        if (c.v == VAlign::Bottom) {
            EXPECT_LE(b.bottom(), box.bottom());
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
    EXPECT_NEAR(quads[2].rect.y - quads[0].rect.y, font->line_height(24), 1.0f);
    EXPECT_NEAR(quads[2].rect.x, quads[0].rect.x, 2.0f);
    EXPECT_GT(quads[1].rect.x, quads[0].rect.right());
}

TEST_F(FontTest, UnbakedAndMalformedCharactersDrawAsQuestionMarks) {
    std::vector<GlyphQuad> q, unknown, broken;
    font->layout("?", {}, 20, HAlign::Left, VAlign::Top, &q);
    font->layout("\xE4\xB8\xAD", {}, 20, HAlign::Left, VAlign::Top, &unknown);  // a CJK glyph
    font->layout("\xC3", {}, 20, HAlign::Left, VAlign::Top, &broken);           // cut UTF-8
    ASSERT_EQ(q.size(), 1u);
    ASSERT_EQ(unknown.size(), 1u);
    ASSERT_EQ(broken.size(), 1u);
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
    int x0 = static_cast<int>(quads[0].uv0.x * w), x1 = static_cast<int>(quads[0].uv1.x * w);
    int y0 = static_cast<int>(quads[0].uv0.y * h), y1 = static_cast<int>(quads[0].uv1.y * h);
    int full = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            full += font->atlas_pixels()[y * font->atlas_width() + x] > 200;
    EXPECT_GT(full, 100);
}

}  // namespace
}  // namespace bw
