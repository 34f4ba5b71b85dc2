// Window events reach the Input module as a person's keys, pointer, touches and stick.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/render/ui_layer.h"
#include "tests/platform/core/core_fixture.h"

namespace bw::test {
namespace {

using EventInput = EngineTest;

TEST_F(EventInput, WindowEventsFeedTheInputModule) {
    Input& input = Input::of(engine());
    // The sides differ, so a mix-up of width and height would show in the touch position below.
    const PixelSize screen{1000, 500};
    auto feed = [&](Event e) { feed_input(input, e, screen); };

    Event key;
    key.type = EventType::KeyDown;
    key.key = Key::Escape;
    feed(key);
    EXPECT_TRUE(input.back_pressed());

    Event stick;
    stick.type = EventType::ControllerAxis;
    // Just the value is set; which axis it belongs to stays at the event's default, and that has
    // to come out as Horizontal.
    stick.axis = -0.5f;
    feed(stick);
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), -0.5f);

    Event touch;
    touch.type = EventType::TouchDown;
    touch.finger = 3;
    // Touch positions are fractions of the window: 0.5 of 1000 by 500 gives (500, 250).
    touch.position = {0.5f, 0.5f};
    feed(touch);
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].position, (Vec2{500, 250})) << "touches arrive in pixels";

    Event move;
    move.type = EventType::MouseMove;
    // Mouse positions are in pixels already and pass through unscaled.
    move.position = {40, 60};
    feed(move);
    EXPECT_EQ(input.pointer_position(), (Vec2{40, 60}));
}

}  // namespace
}  // namespace bw::test
