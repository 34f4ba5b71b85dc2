/*
 * Draws UI lists with the real renderer and reads the pixels back. A test begins a frame, draws
 * the scene, the fade or a list in the order under test, and calls grab() for the picture. Shapes
 * and text are judged by the share of lit pixels in a region, colours by single pixels, and the
 * backdrop shortcut by comparing two whole pictures.
 */
#include <gtest/gtest.h>

#include "platform/render/font.h"
#include "platform/render/ui_draw.h"
#include "tests/platform/render/gl_fixture.h"

namespace bw::test {
namespace {

using UiRenderTest = GlTest;

// Share of the pixels inside `r` (sampled every other pixel) that are not black.
float covered(const Picture& im, Rect r) {
    int hit = 0, total = 0;
    // Starts one pixel inside and stops one short, so blended pixels on the border are not
    // sampled. A 60 by 120 half of the box gives 29 by 59 samples.
    for (int y = static_cast<int>(r.y) + 1; y < static_cast<int>(r.bottom()) - 1; y += 2)
        for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.right()) - 1; x += 2) {
            Rgb c = rgb(im, x, y);
            // The three channels together must pass 30 of 765, so a nearly black pixel still
            // counts as black.
            hit += (c.r + c.g + c.b) > 30;
            ++total;
        }
    // A rectangle too small to hold a sample counts as not covered.
    return total ? static_cast<float>(hit) / static_cast<float>(total) : 0.0f;
}

TEST_F(UiRenderTest, FillsCoverTheirShareOfTheImage) {
    const Rect box{100, 60, 120, 120};
    const float hw = box.width / 2, hh = box.height / 2;
    const Rect left{box.x, box.y, hw, box.height}, right{box.x + hw, box.y, hw, box.height};
    const Rect top_left{box.x, box.y, hw, hh}, top_right{box.x + hw, box.y, hw, hh};
    const Rect bottom_left{box.x, box.y + hh, hw, hh}, bottom_right{box.x + hw, box.y + hh, hw, hh};
    // `filled` and `empty` lie on either side of where the fill ends. A radial sweep that ran the
    // other way or began elsewhere would light the wrong one.
    struct Case {
        ImageFill fill;
        float amount;
        Rect filled, empty;
    };
    const Case cases[] = {
        {ImageFill::Horizontal, 0.5f, left, right},
        {ImageFill::Radial360, 0.5f, right, left},  // clockwise from the top: right half first
        {ImageFill::Radial360, 0.25f, top_right, bottom_right},
        {ImageFill::Radial360, 0.75f, bottom_left, top_left},
        {ImageFill::None, 0.0f, box, Rect{0, 0, 90, 50}},  // no fill method: amount ignored
    };
    for (const Case& c : cases) {
        UiDrawList list;
        UiImage im;
        im.rect = box;
        im.fill = c.fill;
        im.fill_amount = c.amount;
        list.image(im);
        renderer().begin_frame(Color::black());
        renderer().draw_ui(list);
        Picture shot = grab();
        SCOPED_TRACE(::testing::Message()
                     << "fill " << static_cast<int>(c.fill) << " amount " << c.amount);
        // The three percent on both sides leave room for samples along the edge of the fill.
        EXPECT_GT(covered(shot, c.filled), 0.97f);
        EXPECT_LT(covered(shot, c.empty), 0.03f);
    }
}

TEST_F(UiRenderTest, TextDrawsInsideItsBoxInItsColour) {
    std::string error;
    auto font = Font::load(BW_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf", &error);
    ASSERT_TRUE(font) << error;
    UiDrawList list;
    UiText t;
    t.font = font.get();
    t.text = "Bridge\nworks";
    t.rect = {20, 20, 200, 100};
    t.size = 32;
    t.color = {0, 1, 0, 1};
    t.h_align = HAlign::Center;
    t.v_align = VAlign::Middle;
    list.text(t);
    renderer().begin_frame(Color::black());
    renderer().draw_ui(list);
    Picture shot = grab();
    float inside = covered(shot, t.rect);
    // Letters cover part of their box: the lower bound rules out missing text, the upper one solid
    // blocks in place of glyphs.
    EXPECT_GT(inside, 0.05f);
    EXPECT_LT(inside, 0.6f);
    // The box ends at x = 220 and y = 120. These two strips begin ten pixels beyond its right and
    // bottom edges.
    EXPECT_EQ(covered(shot, Rect{230, 0, 90, 240}), 0.0f);
    EXPECT_EQ(covered(shot, Rect{0, 130, 230, 110}), 0.0f);
    int greenest = 0;
    for (int y = 20; y < 120; ++y)
        for (int x = 20; x < 220; ++x) {
            Rgb c = rgb(shot, x, y);
            // No red in any pixel of the box shows that the text colour is applied, and the
            // brightest green below shows that some pixel is fully covered by a letter.
            EXPECT_EQ(c.r, 0);
            greenest = std::max(greenest, c.g);
        }
    EXPECT_GT(greenest, 250);
    // The renderer has to let go of the font while it still exists, as `font` is destroyed at the
    // end of the test.
    renderer().release_font(*font);
}

TEST_F(UiRenderTest, UiDrawsOverTheSceneAndTheFadeOverTheUi) {
    SceneFrame f;
    f.camera.clear_color = {0, 0, 1, 1};
    UiDrawList list;
    // Covers x up to 160, so the pixel at 80 shows the UI and the one at 240 the scene's clear
    // colour.
    list.rect({0, 0, 160, 240}, {1, 0, 0, 1});
    renderer().begin_frame();
    renderer().draw_scene(f);
    renderer().draw_ui(list);
    Picture shot = grab();
    EXPECT_TRUE(near_rgb(rgb(shot, 80, 120), {255, 0, 0}, 1));
    EXPECT_TRUE(near_rgb(rgb(shot, 240, 120), {0, 0, 255}, 1));
    // Drawn into the same frame after the first grab, so it lies over both the scene and the UI.
    renderer().draw_fade(Color::white(), 1.0f);
    EXPECT_TRUE(near_rgb(rgb(grab(), 80, 120), {255, 255, 255}, 1));
}

// A menu's opaque backdrop: starting from its colour and drawing only what lies over it gives
// the picture of the whole list over the scene, pixel for pixel.
TEST_F(UiRenderTest, StartingFromACoveringBackdropDrawsTheSamePicture) {
    std::string error;
    auto font = Font::load(BW_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf", &error);
    ASSERT_TRUE(font) << error;
    const Color backdrop{0.1f, 0.17f, 0.29f, 1};
    UiDrawList list;
    list.rect({10, 10, 50, 50}, {1, 0, 0, 1});  // hidden under the backdrop
    list.rect({0, 0, kWidth, kHeight}, backdrop);
    list.rect({20, 150, 280, 60}, {0.16f, 0.38f, 0.62f, 1});
    list.rect({40, 40, 120, 50}, {0.97f, 0.6f, 0.13f, 0.8f});
    UiText t;
    t.font = font.get();
    t.text = "PLAY";
    t.rect = {40, 40, 120, 50};
    t.size = 30;
    t.color = Color::white();
    t.h_align = HAlign::Center;
    t.v_align = VAlign::Middle;
    list.text(t);

    SceneFrame scene;
    scene.camera.clear_color = {0, 1, 0, 1};
    renderer().begin_frame();
    renderer().draw_scene(scene);
    // The fade comes before the UI, so the backdrop hides it along with the scene. That is why the
    // second picture can leave out both.
    renderer().draw_fade(Color::black(), 0.5f);
    renderer().draw_ui(list);
    const Picture whole = grab();

    // The backdrop is the one rectangle here that fills the whole area, and it is opaque. The two
    // after it are smaller, and the last of them lets some of what is below show through.
    const auto cover = list.last_cover({0, 0, kWidth, kHeight});
    ASSERT_TRUE(cover);
    // Removes everything up to and including the backdrop, whose colour comes back as the clear
    // colour of the new frame.
    list.drop_front(cover->end);
    renderer().begin_frame(cover->color);
    renderer().draw_ui(list);
    const Picture covered_start = grab();

    ASSERT_EQ(whole.pixels.size(), covered_start.pixels.size());
    int differ = 0;
    // One step of difference is allowed for each channel, since clearing and drawing may round a
    // colour differently.
    for (std::size_t i = 0; i < whole.pixels.size(); ++i)
        differ += std::abs(int{whole.pixels[i]} - int{covered_start.pixels[i]}) > 1;
    EXPECT_EQ(differ, 0) << "channels that differ by more than one step";
    // The backdrop's colour in bytes: 0.1, 0.17 and 0.29 times 255 are 25.5, 43.35 and 73.95,
    // rounded to 26, 43 and 74.
    EXPECT_TRUE(near_rgb(rgb(covered_start, 5, 5), {26, 43, 74}, 1)) << "the backdrop";
    // This pixel is inside the red square, which spans 10 to 60, and outside the panel that starts
    // at 40.
    EXPECT_TRUE(near_rgb(rgb(covered_start, 30, 30), {26, 43, 74}, 1)) << "what it hides";
    renderer().release_font(*font);
}

}  // namespace
}  // namespace bw::test
