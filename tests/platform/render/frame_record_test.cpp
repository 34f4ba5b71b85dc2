// Whether two frame records draw the same picture: any value that reaches the renderer counts,
// nothing else does. The window leaves out a frame only when they are the same.
#include "platform/render/frame_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/render/font.h"

namespace bw {
namespace {

// Loaded on the first call and shared by all tests here, so labels in different lists carry the
// same font pointer. The check is EXPECT because a fatal assertion cannot be used in a function
// that returns a value.
const Font& font() {
    static std::unique_ptr<Font> f = [] {
        std::string error;
        std::unique_ptr<Font> loaded =
            Font::load(BW_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf", &error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }();
    return *f;
}

// Place, size and font are fixed, so two labels differ just by the text and colour passed in.
void add_label(UiDrawList& list, std::string_view text, Color color = Color::white()) {
    UiText t;
    t.font = &font();
    t.text = text;
    t.rect = {10, 10, 300, 40};
    t.size = 20;
    t.color = color;
    list.text(t);
}

// A frame of each kind of thing: a camera, an item, a particle, a debug line, the light, a
// fade, UI with a panel and text, the banner.
FrameRecord sample() {
    // Each call builds the frame anew from the same values, so two samples share no lists and can
    // match only by comparing their contents.
    FrameRecord f;
    f.drawable = {640, 360};
    f.shadow_texels = 2048;
    CameraView view;
    view.position = {0, 1, -5};
    f.cameras.push_back(view);
    DrawItem item;
    item.mesh = MeshId{1};
    item.model = Mat4::translation({1, 0, 2});
    item.color = {0.8f, 0.2f, 0.2f, 1};
    item.texture = TextureId{3};
    f.scene.items.push_back(item);
    f.scene.billboards.push_back({{0, 2, 0}, 0.5f, {1, 1, 1, 0.5f}, {}});
    f.scene.lines.push_back({{0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1}, 0});
    f.scene.has_light = true;
    f.fade_color = Color::black();
    f.fade_opacity = 0.25f;
    f.ui.rect({0, 300, 640, 60}, {0.1f, 0.1f, 0.1f, 0.9f});
    add_label(f.ui, "Score 10");
    f.overlays.rect({0, 340, 640, 20}, {1, 0.84f, 0.1f, 0.95f});
    return f;
}

TEST(FrameRecord, EqualFramesAreTheSameAndAnyDrawnChangeIsNot) {
    const FrameRecord shown = sample();
    {
        const FrameRecord again = sample();
        EXPECT_TRUE(same_picture(shown, again)) << "the same frame again is left out";
    }
    // Each entry makes one change to a fresh sample. The first moves an item from x = 1 to 1.0001,
    // so a comparison with a tolerance would wrongly leave that frame out.
    struct Case {
        const char* change;
        std::function<void(FrameRecord&)> apply;
    } cases[] = {
        {"an item moved a little", [](FrameRecord& f) { f.scene.items[0].model.m[3][0] += 1e-4f; }},
        {"an item's tint", [](FrameRecord& f) { f.scene.items[0].color.g = 0.3f; }},
        {"an item's texture", [](FrameRecord& f) { f.scene.items[0].texture = TextureId{4}; }},
        {"a scrolled texture", [](FrameRecord& f) { f.scene.items[0].texture_offset.x = 0.5f; }},
        {"an item's mesh", [](FrameRecord& f) { f.scene.items[0].mesh = MeshId{2}; }},
        {"an item starts moving (its shadow map)",
         [](FrameRecord& f) { f.scene.items[0].moving = true; }},
        {"an item no longer casts", [](FrameRecord& f) { f.scene.items[0].cast_shadows = false; }},
        {"an item unlit", [](FrameRecord& f) { f.scene.items[0].lit = false; }},
        {"an item appears", [](FrameRecord& f) { f.scene.items.push_back(f.scene.items[0]); }},
        {"an item goes", [](FrameRecord& f) { f.scene.items.clear(); }},
        {"the camera turned",
         [](FrameRecord& f) {
             f.cameras[0].rotation = Quat::angle_axis(1, {0, 1, 0});
         }},
        {"the camera's field of view", [](FrameRecord& f) { f.cameras[0].fov_y = 61; }},
        {"the camera's clear colour", [](FrameRecord& f) { f.cameras[0].clear_color.r = 0; }},
        {"a second camera", [](FrameRecord& f) { f.cameras.push_back(f.cameras[0]); }},
        {"a particle moved", [](FrameRecord& f) { f.scene.billboards[0].position.y += 0.01f; }},
        {"a particle faded", [](FrameRecord& f) { f.scene.billboards[0].color.a = 0.4f; }},
        {"a debug line", [](FrameRecord& f) { f.scene.lines[0].to.x = 2; }},
        {"the light turned", [](FrameRecord& f) { f.scene.light.direction.x += 0.01f; }},
        {"the light's shadows", [](FrameRecord& f) { f.scene.light.shadows = false; }},
        {"the ambient light", [](FrameRecord& f) { f.scene.ambient.sky.b = 1; }},
        {"the light went", [](FrameRecord& f) { f.scene.has_light = false; }},
        {"the fade went on", [](FrameRecord& f) { f.fade_opacity = 0.26f; }},
        {"the fade's colour", [](FrameRecord& f) { f.fade_color = Color::white(); }},
        {"a changed text",
         [](FrameRecord& f) {
             // The list is cleared and refilled with the same panel, so the label is the one
             // difference. "Score 11" has as many characters as "Score 10", so comparing lengths
             // would not be enough.
             f.ui.clear();
             f.ui.rect({0, 300, 640, 60}, {0.1f, 0.1f, 0.1f, 0.9f});
             add_label(f.ui, "Score 11");
         }},
        {"a text in another colour",
         [](FrameRecord& f) {
             // The glyphs and their places are unchanged here; the colour alone has to count.
             f.ui.clear();
             f.ui.rect({0, 300, 640, 60}, {0.1f, 0.1f, 0.1f, 0.9f});
             add_label(f.ui, "Score 10", {1, 1, 0, 1});
         }},
        {"a button's tint",
         [](FrameRecord& f) {
             // Red goes from 0.1 to 0.2 while the panel's rectangle and the label stay as they
             // were.
             f.ui.clear();
             f.ui.rect({0, 300, 640, 60}, {0.2f, 0.1f, 0.1f, 0.9f});
             add_label(f.ui, "Score 10");
         }},
        {"a notice appears", [](FrameRecord& f) { add_label(f.ui, "Screenshot saved: x.png"); }},
        {"the banner went", [](FrameRecord& f) { f.overlays.clear(); }},
        {"the window's size", [](FrameRecord& f) { f.drawable.width = 800; }},
        {"the shadow quality", [](FrameRecord& f) { f.shadow_texels = 1024; }},
        {"the background", [](FrameRecord& f) { f.background.b = 0.5f; }},
        {"a value that is not a number",
         [](FrameRecord& f) { f.scene.items[0].model.m[0][0] = std::nanf(""); }},
    };
    for (const Case& c : cases) {
        FrameRecord changed = sample();
        c.apply(changed);
        // Both orders are checked because the answer must not depend on which frame came first,
        // for instance when one holds more items than the other.
        EXPECT_FALSE(same_picture(shown, changed)) << c.change;
        EXPECT_FALSE(same_picture(changed, shown)) << c.change;
    }
    // Numbers are compared by value, where NaN differs from itself; comparing bytes would call
    // these equal. The result is that such a frame gets drawn, not left out.
    FrameRecord nan = sample();
    nan.fade_opacity = std::nanf("");
    EXPECT_FALSE(same_picture(nan, nan)) << "a NaN never matches, not even itself";
}

TEST(FrameRecord, WhatIsNotDrawnDoesNotCount) {
    const FrameRecord shown = sample();
    // How long a debug line stays is not part of its picture.
    FrameRecord line = sample();
    // The countdown changes while the line looks the same, so counting it would force a redraw for
    // nothing.
    line.scene.lines[0].seconds_left = 3;
    EXPECT_TRUE(same_picture(shown, line));
    // Without a camera no scene is drawn, whatever it holds.
    FrameRecord a = sample(), b = sample();
    a.cameras.clear();
    b.cameras.clear();
    // The items now differ, but with both camera lists empty that difference must not count.
    b.scene.items[0].color.r = 0;
    EXPECT_TRUE(same_picture(a, b));
    // Clearing keeps nothing of the frame before.
    FrameRecord cleared = sample();
    cleared.clear();
    // Comparing with a new record shows that clear resets the single values, such as the fade and
    // the drawable size, and not just the lists.
    EXPECT_TRUE(same_picture(cleared, FrameRecord{}));
}

// An opaque plain rectangle over everything hides what was added before it.
TEST(UiDrawListCover, OnlyAnOpaquePlainUnturnedRectangleOverTheWholeAreaCovers) {
    const Rect screen{0, 0, 640, 360};
    const Color backdrop{0.1f, 0.17f, 0.29f, 1};
    // The first two rows cover the screen; each later row breaks one condition: size, opacity, no
    // texture, complete fill or no rotation. Alpha 0.99 already fails, since what lies beneath
    // would still show through.
    struct Case {
        const char* what;
        UiImage image;
        bool covers;
    } cases[] = {
        {"opaque plain backdrop", {screen, backdrop}, true},
        {"larger than the screen", {{-10, -10, 700, 400}, backdrop}, true},
        {"a pixel short", {{0, 0, 639, 360}, backdrop}, false},
        {"see-through", {screen, {0.1f, 0.17f, 0.29f, 0.99f}}, false},
        {"textured", {screen, backdrop, TextureId{5}}, false},
        {"filled part way", {screen, backdrop, {}, ImageFill::Horizontal, 0.5f}, false},
        {"turned", {screen, backdrop, {}, ImageFill::None, 1, {0, 0, 1, 1}, 90}, false},
    };
    for (const Case& c : cases) {
        UiDrawList list;
        // A small rectangle in front gives the cover something to hide and moves its end away from
        // the first six vertices.
        list.rect({5, 5, 20, 20}, Color::white());
        list.image(c.image);
        const auto cover = list.last_cover(screen);
        ASSERT_EQ(cover.has_value(), c.covers) << c.what;
        if (cover) {
            // A rectangle is two triangles, six vertices. The small one takes 0 to 5 and the cover
            // 6 to 11, so end is 12, one past the cover's last vertex and thus the number that can
            // be dropped without losing the cover.
            EXPECT_EQ(cover->end, 12u) << c.what;
            EXPECT_EQ(cover->color, backdrop) << c.what;
        }
    }
    UiDrawList list;
    list.rect(screen, backdrop);
    list.rect(screen, Color::white());
    // Added after both covers but too small to be one, so it must not move the end from 12 to 18.
    list.rect({0, 0, 10, 10}, Color::black());
    ASSERT_TRUE(list.last_cover(screen));
    EXPECT_EQ(list.last_cover(screen)->end, 12u) << "the last of two covers";
    EXPECT_EQ(list.last_cover(screen)->color, Color::white());
    list.clear();
    EXPECT_FALSE(list.last_cover(screen)) << "clear forgets the covers";
}

TEST(UiDrawListCover, DroppingTheHiddenFrontKeepsTheRestInItsBatches) {
    UiDrawList list;
    list.rect({0, 0, 10, 10}, Color::white());  // 0..5, plain batch
    add_label(list, "Hi");                      // text batch
    // The count of the label's vertices is taken from the list, less the 6 of the rectangle before
    // it, so the test does not rely on how many a glyph needs.
    const auto text_vertices = static_cast<std::uint32_t>(list.vertices().size() - 6);
    list.rect({0, 0, 640, 360}, Color::black());  // a new plain batch
    list.rect({1, 1, 5, 5}, Color::white());      // same batch
    add_label(list, "Yo");
    // A copy, because drop_front changes the list in place.
    const std::vector<UiDrawList::Vertex> all = list.vertices();
    // The cut falls inside the third batch: it takes the first rectangle, the label and the
    // backdrop, but leaves the small white rectangle that shares the backdrop's batch.
    const std::uint32_t cut = 6 + text_vertices + 6;  // through the backdrop
    list.drop_front(cut);
    ASSERT_EQ(list.vertices().size(), all.size() - cut);
    for (std::size_t i = 0; i < list.vertices().size(); ++i)
        EXPECT_EQ(list.vertices()[i].x, all[cut + i].x) << i;
    // Of the four batches, plain, text, plain, text, the first two vanish whole. The third shrinks
    // from 12 vertices to 6 and the fourth stays complete.
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_EQ(list.batches()[0].font, nullptr);
    // Batch starts have to be moved back by the cut, or they would point past the shortened vertex
    // list.
    EXPECT_EQ(list.batches()[0].first, 0u);
    EXPECT_EQ(list.batches()[0].count, 6u) << "what is left of the backdrop's batch";
    EXPECT_EQ(list.batches()[1].font, &font());
    EXPECT_EQ(list.batches()[1].first, 6u);
    // The last batch has to end exactly where the vertices do, so nothing is left undrawn or read
    // beyond the end.
    EXPECT_EQ(list.batches()[1].first + list.batches()[1].count, list.vertices().size());
    EXPECT_FALSE(list.last_cover({0, 0, 640, 360})) << "the dropped cover is gone";
    // Far more than the vertices left, so a count that is too large has to empty the list rather
    // than run past its end.
    list.drop_front(1000);
    EXPECT_TRUE(list.vertices().empty());
    EXPECT_TRUE(list.batches().empty());
}

}  // namespace
}  // namespace bw
