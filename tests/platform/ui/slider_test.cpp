// Sliders: taking hold, dragging, events in order with their values.
#include "tests/platform/ui/ui_fixture.h"

namespace bw::test {
namespace {

using Log = std::vector<std::string>;

// Pointer positions in these tests come from x = 200 + 400 * value, so 0.25 is at 300 and 0.75 at
// 500. The events are logged as "down", "value" and "up", each with the slider's value at that
// moment.
class SliderTest : public UiTest {
protected:
    // The track is x 200..600, y 230..250 at 800 x 480; the handle is 20 x 40.
    void load_slider(float value, bool interactable = true, const std::string& keys = "") {
        // The keys text is spliced into the middle of the JSON object, so it must be empty or
        // begin with a comma. std::to_string writes six decimals, which is enough for the values
        // used here.
        std::string slider = R"({"type": "Slider", "value": )" + std::to_string(value) + keys +
                             R"(, "interactable": )" + (interactable ? "true" : "false") +
                             R"(, "handle": {"ref": "./Handle"}, "fill": {"ref": "./Fill"},
            "onPointerDown": [)" +
                             call("Down") + R"(], "onValueChanged": [)" + call("Changed") +
                             R"(], "onPointerUp": [)" + call("Up") + "]}";
        // The fill has no width of its own, since the slider sets it from the value. The handle
        // comes after the fill among the children, so it is drawn over it.
        load_canvas(element(
            "Slider", R"("size": [400, 20])", R"({"type": "Image"}, )" + slider,
            R"(, "children": [)" +
                element("Fill", R"("size": [0, 20], "pivot": [0, 0.5])", R"({"type": "Image"})") +
                ", " + element("Handle", R"("size": [20, 40])", R"({"type": "Image"})") + "]"));
    }
    // The slider is looked up on each call, which keeps it right after a test loads the canvas
    // again.
    Slider& slider() { return comp<Slider>("/Canvas/Slider"); }
};

// All four touches arrive before a single frame, yet each move gives its own value event, in
// order. "down" carries the value before the drag, and "up" the final one.
TEST_F(SliderTest, DraggingTheHandleRaisesPressValuesAndRelease) {
    load_slider(0.25f);
    input().touch(1, TouchPhase::began, 300, 240);  // the handle's centre
    input().touch(1, TouchPhase::moved, 400, 240);
    input().touch(1, TouchPhase::moved, 500, 245);
    input().touch(1, TouchPhase::ended, 500, 245);
    frame();
    EXPECT_EQ(log(), (Log{"down 0.25", "value 0.5", "value 0.75", "up 0.75"}));
    EXPECT_FLOAT_EQ(slider().value, 0.75f);
    EXPECT_FALSE(slider().is_held());
}

TEST_F(SliderTest, TakingTheHandleOffCentreDoesNotMoveTheValue) {
    load_slider(0.25f);
    // The handle covers x 290 to 310 and y 220 to 260, so this point is on the handle but above
    // the track, 7 pixels right of its centre. That offset is kept for the drag: 407 - 7 = 400,
    // which is 0.5. Without it the value would jump on the press.
    input().touch(1, TouchPhase::began, 307, 225);
    frame();
    EXPECT_EQ(log(), (Log{"down 0.25"}));
    input().touch(1, TouchPhase::moved, 407, 300);  // off the track, still held
    frame();
    EXPECT_EQ(log(), (Log{"down 0.25", "value 0.5"}));
}

// A press on the track away from the handle reports "down" with the old value first and then
// jumps: (560 - 200) / 400 = 0.9. Pointer positions beyond the track give 1 and 0, never values
// outside that range.
TEST_F(SliderTest, PressingTheTrackJumpsToThePointerAndDragsClampToTheEnds) {
    load_slider(0.25f);
    input().touch(1, TouchPhase::began, 560, 245);
    input().touch(1, TouchPhase::moved, 750, 245);
    input().touch(1, TouchPhase::moved, 20, 245);
    input().touch(1, TouchPhase::ended, 20, 245);
    frame();
    EXPECT_EQ(log(), (Log{"down 0.25", "value 0.9", "value 1", "value 0", "up 0"}));
}

TEST_F(SliderTest, HandleAndFillFollowTheValue) {
    load_slider(0.25f);
    EXPECT_FLOAT_EQ(rect("/Canvas/Slider/Handle").center().x, 300);
    EXPECT_FLOAT_EQ(rect("/Canvas/Slider/Fill").w, 100);
    // The second argument turns notification off. The handle and fill must move all the same, the
    // fill growing to the right from its fixed left edge at 200.
    slider().set_value(0.5f, false);
    EXPECT_FLOAT_EQ(rect("/Canvas/Slider/Handle").center().x, 400);
    EXPECT_FLOAT_EQ(rect("/Canvas/Slider/Fill").x, 200);
    EXPECT_FLOAT_EQ(rect("/Canvas/Slider/Fill").w, 200);
    EXPECT_TRUE(log().empty()) << "set_value without notify calls nothing";
}

// slide() plays a whole gesture of press, drag and release. When the target equals the present
// value there is a press and a release but no value event, because nothing changed.
TEST_F(SliderTest, SlideTakesHoldAtTheValueAndDragsToTheTarget) {
    struct Case {
        float from, to;
        Log expected;
    };
    for (const Case& c : {Case{0.25f, 0.6f, {"down 0.25", "value 0.6", "up 0.6"}},
                          Case{0.8f, 0.0f, {"down 0.8", "value 0", "up 0"}},
                          Case{0.5f, 0.5f, {"down 0.5", "up 0.5"}}}) {
        // The log outlives the reload of the canvas, so it is emptied for each case.
        Recorder::log().clear();
        load_slider(c.from);
        ASSERT_TRUE(ui().slide(at("/Canvas/Slider"), c.to));
        frame();
        EXPECT_EQ(log(), c.expected) << c.from << " to " << c.to;
        // The value goes through a pixel position and back, so it is compared with a small
        // tolerance.
        EXPECT_NEAR(slider().value, c.to, 1e-6);
    }
    std::string error;
    // A target outside 0 to 1 is refused with false, not clamped as a drag would be.
    EXPECT_FALSE(ui().slide(at("/Canvas/Slider"), 1.5f, &error));
}

TEST_F(SliderTest, ASliderThatIsNotInteractableIgnoresThePointer) {
    load_slider(0.25f, false);
    // slide() returns true even here, so its result does not tell whether the slider responded;
    // the empty log and unchanged value do.
    ASSERT_TRUE(ui().slide(at("/Canvas/Slider"), 0.9f));
    frame();
    EXPECT_TRUE(log().empty());
    EXPECT_FLOAT_EQ(slider().value, 0.25f);
}

class SliderKeysTest : public SliderTest {
protected:
    // Two keys for each end let the tests check that either one works and that one can keep the
    // hold when the other is let go.
    void load_keyed(float value = 0.5f, bool interactable = true) {
        load_slider(value, interactable,
                    R"(, "lowKeys": ["left", "a"], "highKeys": ["right", "d"])");
    }
    void key(const char* name, bool down) {
        if (down)
            input().key_down(name);
        else
            input().key_up(name);
    }
};

// A key press goes through the same events as a finger: "down" with the old value, a jump to the
// end, and "up" on release. The slider stays at that end afterwards.
TEST_F(SliderKeysTest, AKeyHoldsTheSliderAtItsEndAsAFingerWould) {
    struct Case {
        const char* key;
        Log held, released;
        float end;
    };
    // The capital "A" matches the "a" in lowKeys, so key names are compared without regard to
    // case.
    const Case cases[] = {
        {"right", {"down 0.5", "value 1"}, {"down 0.5", "value 1", "up 1"}, 1},
        {"d", {"down 0.5", "value 1"}, {"down 0.5", "value 1", "up 1"}, 1},
        {"left", {"down 0.5", "value 0"}, {"down 0.5", "value 0", "up 0"}, 0},
        {"A", {"down 0.5", "value 0"}, {"down 0.5", "value 0", "up 0"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        load_keyed();
        Recorder::log().clear();
        key(c.key, true);
        frame();
        EXPECT_EQ(log(), c.held);
        EXPECT_TRUE(slider().is_held_by_key());
        frame(5);
        EXPECT_EQ(log(), c.held) << "a held key presses once";
        EXPECT_FLOAT_EQ(slider().value, c.end);
        key(c.key, false);
        frame();
        EXPECT_EQ(log(), c.released);
        EXPECT_FALSE(slider().is_held());
    }
}

// The hold belongs to a side and not to a single key: it lasts until none of that side's keys is
// down. Keys of the other side pressed meanwhile are not remembered for later.
TEST_F(SliderKeysTest, TheLastKeyOfTheSideLetsGoAndTheOtherSideWaits) {
    load_keyed();
    key("right", true);
    frame();
    key("d", true);
    key("left", true);  // the other side, while held: ignored
    frame();
    key("right", false);
    frame();
    EXPECT_EQ(log(), (Log{"down 0.5", "value 1"})) << "D still holds it";
    key("d", false);
    frame();
    EXPECT_EQ(log(), (Log{"down 0.5", "value 1", "up 1"}));
    frame();
    EXPECT_EQ(log(), (Log{"down 0.5", "value 1", "up 1"}))
        << "left was already down: only a new press takes the slider";
    // Letting go and pressing again between two frames counts as a new press. The slider was left
    // at 1, so the log shows "down 1" before the value drops to 0.
    key("left", false);
    key("left", true);
    frame();
    EXPECT_EQ(log(), (Log{"down 0.5", "value 1", "up 1", "down 1", "value 0"}));
}

// Whoever takes the slider first keeps it, and input from the other kind is dropped until the
// release.
TEST_F(SliderKeysTest, PointerAndKeysDoNotShareTheSlider) {
    load_keyed(0.25f);
    input().touch(1, TouchPhase::began, 300, 240);  // a finger on the handle
    frame();
    key("right", true);
    frame();
    EXPECT_EQ(log(), (Log{"down 0.25"})) << "the finger holds it";
    // The finger and the key are both let go before the second half, so neither hold leaks into
    // it. The finger never moved, so the value is still 0.25 for the next "down".
    input().touch(1, TouchPhase::ended, 300, 240);
    key("right", false);
    frame();
    Recorder::log().clear();
    key("right", true);
    frame();
    // The handle has gone to x = 600, but this point is still on the track, so an accepted press
    // would jump the value back to 0.25.
    input().touch(2, TouchPhase::began, 300, 240);
    input().touch(2, TouchPhase::ended, 300, 240);
    frame();
    EXPECT_EQ(log(), (Log{"down 0.25", "value 1"})) << "the key holds it";
    EXPECT_TRUE(slider().is_held_by_key());
}

TEST_F(SliderKeysTest, ReleasesOfAFrameComeBeforeItsPressesWhateverTheSliderOrder) {
    // A tool set's release acts on all its sliders: it must not undo a press of the same frame.
    auto keyed = [](const std::string& name, const char* key) {
        return element(
            name, R"("size": [200, 20])",
            std::string(R"({"type": "Image"}, {"type": "Slider", "value": 0.5, "highKeys": [")") +
                key + R"("], "onPointerDown": [)" + note(name + "-down") +
                R"(], "onPointerUp": [)" + note(name + "-up") + "]}");
    };
    // First stands before Second in the scene, while the release below is Second's and the press
    // First's. Handling the sliders one by one would log "First-down" before "Second-up".
    load_canvas(keyed("First", "a") + ", " + keyed("Second", "b"));
    key("b", true);
    frame();
    key("b", false);
    key("a", true);  // in the same frame
    frame();
    EXPECT_EQ(log(), (Log{"Second-down", "Second-up", "First-down"}));
    EXPECT_TRUE(comp<Slider>("/Canvas/First").is_held_by_key());
}

// The key is already up when the frame runs, so looking only at its present state would miss the
// tap. The value still goes to 1 and stays there.
TEST_F(SliderKeysTest, ATapBetweenTwoFramesPressesAndLetsGoInOneFrame) {
    load_keyed();
    key("right", true);
    key("right", false);
    frame();
    EXPECT_EQ(log(), (Log{"down 0.5", "value 1", "up 1"}));
    EXPECT_FALSE(slider().is_held());
}

TEST_F(SliderKeysTest, HiddenOrNotInteractableSlidersIgnoreTheirKeys) {
    load_keyed(0.5f, false);
    key("right", true);
    frame();
    EXPECT_TRUE(log().empty());
    // The key is let go before the canvas is loaded again, so that the second half starts with no
    // key down.
    key("right", false);
    load_keyed();
    at("/Canvas/Slider").set_active(false);
    key("left", true);
    frame();
    EXPECT_TRUE(log().empty());
    EXPECT_FLOAT_EQ(slider().value, 0.5f);
}

TEST_F(SliderKeysTest, HidingAHeldSliderLetsGoWithItsReleaseAndAHeldKeyWaitsForAPress) {
    load_keyed();
    key("right", true);
    frame();
    // Hiding raises the release at once, inside set_active() and before another frame, so whatever
    // the press started cannot stay on while the slider is hidden.
    at("/Canvas/Slider").set_active(false);
    EXPECT_EQ(log(), (Log{"down 0.5", "value 1", "up 1"})) << "what the press started ends";
    frame();
    at("/Canvas/Slider").set_active(true);
    frame();
    EXPECT_FALSE(slider().is_held()) << "the key still down does not take it again";
    // The hold ended when the slider was hidden, so letting go of the key now must not add a
    // second "up".
    key("right", false);
    frame();
    EXPECT_EQ(log(), (Log{"down 0.5", "value 1", "up 1"}));
}

TEST_F(SliderTest, HidingASliderUnderAFingerLetsGoWithItsRelease) {
    load_slider(0.25f);
    input().touch(1, TouchPhase::began, 300, 240);
    input().touch(1, TouchPhase::moved, 400, 240);
    frame();
    // The release carries 0.5, the value the drag had reached, and the finger's own end later
    // finds nothing held.
    at("/Canvas/Slider").set_active(false);
    EXPECT_EQ(log(), (Log{"down 0.25", "value 0.5", "up 0.5"}));
    input().touch(1, TouchPhase::ended, 400, 240);
    frame();
    EXPECT_EQ(log(), (Log{"down 0.25", "value 0.5", "up 0.5"})) << "no second release";
}

}  // namespace
}  // namespace bw::test
