// The window draws and presents a frame only when it would look different from the one on
// screen, or when its picture was lost; the game's frame runs either way.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "platform/core/world.h"
#include "platform/render/graphics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_types.h"
#include "platform/render/ui_layer.h"
#include "platform/tween/camera_fade.h"
#include "platform/ui/graphics.h"
#include "platform/ui/notice.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_types.h"
#include "tests/platform/core/core_fixture.h"

namespace bw::test {
namespace {

// A lit box before the camera and a label; an opaque backdrop can hide the box (a menu).
constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -5], "components": [{"type": "Camera"}]},
  {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light"}]},
  {"name": "Box", "components": [{"type": "MeshFilter", "mesh": "cube"},
                                 {"type": "MeshRenderer"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Backdrop", "active": false,
     "components": [{"type": "Image", "color": [0.1, 0.2, 0.3, 1]}]},
    {"name": "Label", "components": [
      {"type": "Rect", "anchor": [0, 0], "pivot": [0, 0], "pos": [10, 10], "size": [300, 40]},
      {"type": "Text", "text": "Ready"}]}
  ]}
]})";

Event event(EventType type, Key key = Key::Unknown) {
    Event e;
    e.type = type;
    e.key = key;
    // The same size as the window made in SetUp, so the event itself must cause the redraw and not
    // a new size.
    if (type == EventType::Resized) e.width = 320, e.height = 240;
    return e;
}

// Loads the scene, opens a 320 by 240 window on it and runs two frames before the test body. A
// derived fixture changes the window by overriding skips_unchanged(), which SetUp reads while it
// fills in the definition.
class WindowRedraw : public EngineTest {
protected:
    // Owned by the engine, to which SetUp hands it. It stays null when no GL context can be made,
    // but then the test is skipped and its body does not run.
    Graphics* graphics = nullptr;
    /// Whether the window leaves out unchanged frames (it does unless told otherwise).
    virtual bool skips_unchanged() const { return true; }

    void SetUp() override {
        EngineTest::SetUp();
        // The component types have to be known before the scene that names them is loaded.
        register_render_types();
        register_ui_types();
        write("scenes/A.json", kScene);
        UI::of(engine());
        std::string e;
        ASSERT_TRUE(engine().scenes().load_now("A", &e)) << e;
        GraphicsDef def;
        def.window_mode = true;
        def.vsync = false;
        def.width = 320;
        def.height = 240;
        def.fallback_font = BW_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf";
        def.skip_unchanged = skips_unchanged();
        std::string why;
        std::unique_ptr<Graphics> made = Graphics::create(engine(), def, &why);
        if (!made) GTEST_SKIP() << "no GL context: " << why;
        graphics = &engine().add(std::move(made));
        // The first frame puts a picture on the screen and the second finds it unchanged, so tests
        // start from a still window.
        frames(2);
    }
    // The result is dereferenced unchecked, so the path must exist in kScene. An inactive object
    // has to be found as well: the tests switch the backdrop on through this.
    GameObject& object(const char* path) { return *engine().world().find_path(path); }
    Text& label() { return *object("/Canvas/Label").get_component<Text>(); }
    MeshRenderer& box() { return *object("/Box").get_component<MeshRenderer>(); }

    /// Runs a frame; true when it was drawn and presented.
    bool presents() {
        // Every call runs a new frame, so a second call in a row asks about the next frame and not
        // about the same one again.
        const std::uint64_t before = graphics->presented_frames();
        frames(1);
        return graphics->presented_frames() > before;
    }
};

TEST_F(WindowRedraw, AnyChangeOnScreenIsDrawnOnceAndAStillFrameIsLeftOut) {
    // The first frame is drawn; after it, nothing changed.
    EXPECT_EQ(graphics->presented_frames(), 1u);
    EXPECT_EQ(graphics->unchanged_frames(), 1u);
    const Event f3 = event(EventType::KeyDown, Key::F3);
    // The cases run in order on one scene, and each change stays in force for those after it.
    // Showing the box needs the hiding before it, and the second F3 undoes the first.
    struct Case {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"the box moved",
         [&] {
             // A hundredth of a unit is enough: the smallest move has to count as a change.
             object("/Box").transform().set_position({0.01f, 0, 0});
         }},
        {"the box turned",
         [&] {
             object("/Box").transform().set_rotation(Quat::angle_axis(3, {0, 1, 0}));
         }},
        {"the box's tint",
         [&] {
             box().set_color({1, 0.5f, 0.5f, 1});
         }},
        {"the box hidden", [&] { box().set_enabled(false); }},
        {"the box shown again", [&] { box().set_enabled(true); }},
        {"the camera moved",
         [&] {
             object("/Camera").transform().set_position({0, 0.1f, -5});
         }},
        {"the sun turned",
         [&] {
             object("/Sun").transform().set_rotation(Quat::angle_axis(40, {1, 0, 0}));
         }},
        {"the label's text", [&] { label().text = "Steady"; }},
        {"the label's colour",
         [&] {
             label().color = {1, 1, 0, 1};
         }},
        {"a notice", [&] { Notice::of(engine()).show("Saved"); }},
        {"a fade", [&] { CameraFade::of(engine()).fade_from(0.5f, 0.5f, 0); }},
        {"the debug view on", [&] { graphics->handle_event(f3); }},
        {"the debug view off", [&] { graphics->handle_event(f3); }},
    };
    // A change must be drawn in the next frame and then be still. The second half would fail if a
    // changed object went on being taken for changed in every later frame.
    for (const Case& c : cases) {
        c.apply();
        EXPECT_TRUE(presents()) << c.change;
        // The fade keeps its opacity, the notice is up for seconds, and the debug panel's
        // frame rate is steady at steady frames: all still.
        EXPECT_FALSE(presents()) << "after " << c.change << ", nothing changes";
    }
    // A frame adds to one counter or the other, so together they give the frames the game ran. Two
    // from SetUp and two for each of the thirteen cases make 28, half of them presented.
    EXPECT_EQ(engine().time().frame_count(),
              graphics->presented_frames() + graphics->unchanged_frames())
        << "the game's frame runs either way";
}

TEST_F(WindowRedraw, ALostPictureIsDrawnAgainAtOnce) {
    // Nothing in the scene changes in these cases, so the redraw can come from the event alone.
    struct Case {
        const char* event;
        Event e;
    } cases[] = {
        {"exposed", event(EventType::Exposed)},
        {"resized", event(EventType::Resized)},
        {"full screen toggled", event(EventType::KeyDown, Key::F11)},
    };
    for (const Case& c : cases) {
        graphics->handle_event(c.e);
        EXPECT_TRUE(presents()) << c.event;
        EXPECT_FALSE(presents()) << "after " << c.event;
    }
    // The way for code to ask for a redraw without any event or change.
    graphics->request_redraw();
    EXPECT_TRUE(presents()) << "asked for";
    // Other events change nothing on screen.
    graphics->handle_event(event(EventType::MouseMove));
    EXPECT_FALSE(presents()) << "a pointer move over nothing";
}

TEST_F(WindowRedraw, AScreenshotKeyDrawsTheFrameItSaves) {
    namespace fs = std::filesystem;
    // The current folder belongs to the whole process, so it is kept here and put back as soon as
    // the frame is done.
    const fs::path here = fs::current_path();
    fs::current_path(dir_);  // F12 writes into the current folder
    graphics->handle_event(event(EventType::KeyDown, Key::F12));
    // The scene is still, so without the key this frame would have been left out and there would
    // be no fresh picture to save.
    EXPECT_TRUE(presents()) << "the still frame is drawn to be saved";
    fs::current_path(here);
    int shots = 0;
    for (const auto& entry : fs::directory_iterator(dir_))
        shots += entry.path().extension() == ".png";
    EXPECT_EQ(shots, 1);
    // The notice appears after the picture was saved, so it needs a frame of its own.
    EXPECT_TRUE(presents()) << "the notice that says so";
}

TEST_F(WindowRedraw, WhatAnOpaqueBackdropHidesNeedsNoDrawing) {
    object("/Canvas/Backdrop").set_active(true);
    EXPECT_TRUE(presents()) << "the backdrop itself";
    object("/Box").transform().set_position({1, 0, 0});
    box().set_color({0, 1, 0, 1});
    // The fade is drawn below the UI, so the backdrop hides it just as it hides the box.
    CameraFade::of(engine()).fade_from(0.5f, 0.5f, 0);
    EXPECT_FALSE(presents()) << "the box and the fade under the backdrop";
    // The label comes after the backdrop among the canvas's children, so it is drawn on top and
    // its change can be seen.
    label().text = "Over it";
    EXPECT_TRUE(presents()) << "the label over the backdrop";
    // Without the backdrop the box appears at its new place and colour, under the fade that was
    // set while it was hidden.
    object("/Canvas/Backdrop").set_active(false);
    EXPECT_TRUE(presents()) << "the scene shows again";
}

// The override takes effect because SetUp makes the virtual call once the object is complete.
// Called from the base constructor, it would give the base's answer.
class WindowRedrawAlways : public WindowRedraw {
    bool skips_unchanged() const override { return false; }
};

TEST_F(WindowRedrawAlways, DrawsEveryFrameWhenToldTo) {
    frames(3);
    // Two frames from SetUp and three from here, though nothing changed in any of them.
    EXPECT_EQ(graphics->presented_frames(), 5u);
    EXPECT_EQ(graphics->unchanged_frames(), 0u);
}

}  // namespace
}  // namespace bw::test
