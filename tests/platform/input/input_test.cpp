// Input: key edges per frame, the back key, the named axes, touches and pointer events.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace bw::test {
namespace {

/// Reads the input in its update, as game code does, once a frame.
class KeyWatcher : public Component {
public:
    // Name of the key to watch. Tests set it through watcher() before the first frame, so "a" is
    // only the default.
    std::string key = "a";
    std::vector<std::string> seen;  // "down held", "up", "-", ... per frame
    static void describe(Describe<KeyWatcher>& d) { d.field("key", &KeyWatcher::key); }

protected:
    // Builds one entry per frame from words in a fixed order (down, up, held, back), so a test can
    // compare whole frames as strings.
    void update() override {
        Input& in = Input::of(engine());
        std::string s;
        if (in.key_went_down(key)) s += "down ";
        if (in.key_went_up(key)) s += "up ";
        if (in.key_held(key)) s += "held ";
        if (in.back_pressed()) s += "back ";
        // Each word brings a trailing space, which is cut here: "down held " becomes "down held".
        // The empty case is taken first, since size() - 1 would wrap around at 0.
        seen.push_back(s.empty() ? "-" : s.substr(0, s.size() - 1));
    }
};

class InputTest : public ::testing::Test {
protected:
    // The type is registered before any test adds the component. Each test gets its own engine, so
    // no key or touch carries over from another test.
    void SetUp() override {
        types().add<KeyWatcher>("KeyWatcher");
        engine_ = std::make_unique<Engine>(std::filesystem::temp_directory_path().string());
    }
    Engine& engine() { return *engine_; }
    Input& input() { return Input::of(*engine_); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine_->frame(1.0f / 60);
    }
    // The component belongs to the engine's world, so the returned reference must not be used once
    // engine_ is replaced.
    KeyWatcher& watcher(const std::string& key) {
        auto& w = engine().world().create_object("Watcher").add_component<KeyWatcher>();
        w.key = key;
        return w;
    }
    std::unique_ptr<Engine> engine_;
};

TEST_F(InputTest, AKeyWentDownOnlyInTheFrameOfThePress) {
    KeyWatcher& w = watcher("a");
    frame();
    // Input is fed between frames, and the watcher sees it in the next one. The frames run here
    // are 1 + 3 + 1 + 2 + 2, which gives the nine entries compared below.
    input().key_down("a");
    frame(3);
    input().key_down("a");  // key repeat while held: not a new press
    frame();
    input().key_up("a");
    frame(2);
    input().key_down("A");  // names are case-insensitive
    // Both edges must survive until the next frame although the key is no longer held then, hence
    // "down up" without "held".
    input().key_up("a");    // pressed and released between two frames
    frame(2);
    EXPECT_EQ(w.seen, (std::vector<std::string>{"-", "down held", "held", "held", "held", "up", "-",
                                                "down up", "-"}));
}

TEST_F(InputTest, BackIsEscapeGoingDown) {
    KeyWatcher& w = watcher("escape");
    input().key_down("Escape");
    frame(2);
    input().key_up("escape");
    frame();
    // "back" shows only in the frame of the press; the second frame with the key still down gives
    // just "held".
    EXPECT_EQ(w.seen, (std::vector<std::string>{"down held back", "held", "up"}));
}

TEST_F(InputTest, TheHorizontalAxisComesFromKeysControllerOrAHeldValue) {
    struct Case {
        const char* what;
        std::vector<const char*> keys;
        float controller;
        bool held;
        float held_value;
        float expected;
    };
    // The order of precedence is held value, then keys, then controller. Opposite keys sum to 0,
    // and a key replaces the stick instead of adding to it: left with a stick at 0.4 gives -1, not
    // -0.6.
    const Case cases[] = {
        {"nothing", {}, 0, false, 0, 0},
        {"a", {"a"}, 0, false, 0, -1},
        {"d", {"d"}, 0, false, 0, 1},
        {"left arrow", {"left"}, 0, false, 0, -1},
        {"right arrow", {"right"}, 0, false, 0, 1},
        {"a and d cancel", {"a", "d"}, 0, false, 0, 0},
        {"a and right cancel", {"a", "right"}, 0, false, 0, 0},
        {"stick alone", {}, 0.4f, false, 0, 0.4f},
        {"keys over the stick", {"left"}, 0.4f, false, 0, -1},
        {"held value over keys", {"d"}, 0.4f, true, -0.25f, -0.25f},
        {"held value clamped", {}, 0, true, 3, 1},
    };
    for (const Case& c : cases) {
        // A new engine per case, so that keys, stick and held values of the previous case do not
        // count in this one.
        engine_ = std::make_unique<Engine>(std::filesystem::temp_directory_path().string());
        for (const char* k : c.keys)
            input().key_down(k);
        input().set_controller_axis(c.controller);
        // Called only when the case asks for it, because a held value of 0 overrides the keys too.
        if (c.held) input().set_axis("Horizontal", c.held_value);
        frame();
        EXPECT_FLOAT_EQ(input().axis("Horizontal"), c.expected) << c.what;
        EXPECT_FLOAT_EQ(input().axis("Vertical"), 0) << c.what;
    }
}

TEST_F(InputTest, AHeldAxisStaysUntilChangedOrCleared) {
    input().set_axis("Horizontal", 0.5f);
    input().key_down("a");
    frame(10);
    EXPECT_FLOAT_EQ(input().axis("Horizontal"), 0.5f);
    // Zero is a held value like any other: "a" is still down and would give -1 if this counted as
    // clearing the axis.
    input().set_axis("Horizontal", 0);
    frame();
    EXPECT_FLOAT_EQ(input().axis("Horizontal"), 0);
    // Clearing takes effect at once; the next line reads the axis without a frame in between.
    input().clear_axis("Horizontal");
    EXPECT_FLOAT_EQ(input().axis("Horizontal"), -1) << "the keys count again";
    // A name that is not one of the built-in axes can be held as well, while a name that was never
    // set reads as 0.
    input().set_axis("Throttle", 0.7f);
    EXPECT_FLOAT_EQ(input().axis("Throttle"), 0.7f);
    EXPECT_FLOAT_EQ(input().axis("Unknown"), 0);
    input().key_down("w");
    EXPECT_FLOAT_EQ(input().axis("Vertical"), 1);
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesAndLeaveAfterTheFrameTheyEnded) {
    // Gives the phase as a number, or -1 when there is no touch with that id, so both outcomes fit
    // one comparison.
    auto phase_of = [this](int id) {
        const Touch* t = input().find_touch(id);
        return t ? static_cast<int>(t->phase) : -1;
    };
    input().touch(4, TouchPhase::began, 10, 20);
    EXPECT_EQ(phase_of(4), static_cast<int>(TouchPhase::began));
    // A new phase is readable before the frame runs; after the frame, a touch with no further news
    // counts as stationary.
    frame();
    EXPECT_EQ(phase_of(4), static_cast<int>(TouchPhase::stationary));
    input().touch(4, TouchPhase::moved, 30, 40);
    EXPECT_EQ(phase_of(4), static_cast<int>(TouchPhase::moved));
    EXPECT_EQ(input().find_touch(4)->position, (Vec2{30, 40}));
    input().touch(9, TouchPhase::began, 1, 1);
    EXPECT_EQ(input().touches().size(), 2u);
    frame();
    // The ended touch can still be found until the next frame is over, so code running in that
    // frame can see the end.
    input().touch(4, TouchPhase::ended, 31, 41);
    EXPECT_EQ(phase_of(4), static_cast<int>(TouchPhase::ended));
    frame();
    EXPECT_EQ(phase_of(4), -1);
    EXPECT_EQ(phase_of(9), static_cast<int>(TouchPhase::stationary));
    input().touch(5, TouchPhase::ended, 0, 0);  // never went down: ignored
    EXPECT_EQ(phase_of(5), -1);
}

TEST_F(InputTest, PointerEventsArriveInOrderAndUntakenOnesAreDropped) {
    input().pointer_move(5, 6);
    input().pointer_button(true);
    input().touch(2, TouchPhase::began, 7, 8);
    input().touch(2, TouchPhase::stationary, 7, 8);  // no event
    input().touch(2, TouchPhase::ended, 9, 9);
    input().pointer_button(true);  // already down: no event
    input().pointer_button(false);
    // No frame has run since the press and release, so both edges are still set while the button
    // already counts as up.
    EXPECT_TRUE(input().pointer_went_down());
    EXPECT_TRUE(input().pointer_went_up());
    EXPECT_FALSE(input().pointer_held());
    std::vector<PointerEvent> events = input().take_pointer_events();
    using K = PointerEvent::Kind;
    std::vector<std::pair<int, K>> got;
    for (const auto& e : events)
        got.emplace_back(e.pointer, e.kind);
    EXPECT_EQ(got, (std::vector<std::pair<int, K>>{{Input::kMousePointer, K::move},
                                                   {Input::kMousePointer, K::down},
                                                   {2, K::down},
                                                   {2, K::up},
                                                   {Input::kMousePointer, K::up}}));
    // Entry 3 is the touch's up event, which carries the place where it ended, not (7, 8) where it
    // began.
    EXPECT_EQ(events[3].position, (Vec2{9, 9}));
    EXPECT_TRUE(input().take_pointer_events().empty());

    // The frame drops the event nobody took, but the pointer position it brought stays.
    input().pointer_move(1, 1);
    frame();
    EXPECT_TRUE(input().take_pointer_events().empty()) << "nobody took it during the frame";
    EXPECT_FALSE(input().pointer_went_down());
    EXPECT_EQ(input().pointer_position(), (Vec2{1, 1}));
}

}  // namespace
}  // namespace bw::test
