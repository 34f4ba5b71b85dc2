// Steering wheel and multi-touch: dragging round the centre, clamping, springing back,
// and fingers that each hold their own control.
#include <cmath>

#include "tests/platform/ui/ui_fixture.h"

namespace bw::test {
namespace {

// Drives on-screen controls with simulated fingers and keys, and checks the angle, tint, held
// state and binding calls that result. A test loads a canvas from JSON, sends touches at points
// worked out round kCentre, and runs frames of 1/60 second so that the controls take the input in.
// Bindings write words to the shared Recorder log, which shows the order and number of presses and
// releases. A finger stays down under its id until that id is ended, and a lift needs a frame
// after it before its effect is checked.
constexpr Vec2 kCentre{400, 240};
constexpr float kRadius = 80;

// Screen y grows downwards, so a growing angle runs clockwise: -90 gives (400, 160), the top of
// the wheel, and 0 gives (480, 240), its right side. The radius of 80 stays inside the wheel's 200
// by 200 square, whose half side is 100.
Vec2 on_circle(float degrees) {
    float a = degrees * kDegToRad;
    return {kCentre.x + kRadius * std::cos(a), kCentre.y + kRadius * std::sin(a)};
}

class WheelTest : public UiTest {
protected:
    void load_wheel(float max_angle, float return_speed = 360) {
        load_canvas(element("Wheel", R"("size": [200, 200])",
                            R"({"type": "Image"}, {"type": "SteeringWheel", "maxAngle": )" +
                                std::to_string(max_angle) + R"(, "returnSpeed": )" +
                                std::to_string(return_speed) + "}"));
    }
    SteeringWheel& wheel() { return comp<SteeringWheel>("/Canvas/Wheel"); }
    /// Finger `id` goes down at `from` degrees (clockwise from +x on screen) and moves
    /// round the centre to `to` in steps of 10 degrees; it stays down.
    void drag(int id, float from, float to) {
        Vec2 p = on_circle(from);
        input().touch(id, TouchPhase::began, p.x, p.y);
        float step = to > from ? 10.0f : -10.0f;
        for (float a = from; std::fabs(a - to) > 1e-3f;) {
            // The last step is cut to land exactly on `to`, which ends the loop: from -90 to -115
            // the moves go to -100, -110 and -115. When `from` equals `to`, no move is sent.
            a = std::fabs(to - a) < 10 ? to : a + step;
            p = on_circle(a);
            input().touch(id, TouchPhase::moved, p.x, p.y);
        }
        // One frame follows the whole drag, so the moves in between have to count, not just the
        // last: a drag from -90 to 450 ends at the same point as one from -90 to 90, yet must read
        // 540 and not 180.
        frame();
    }
    void lift(int id) {
        // The finger ends where it last was, so the lift adds no movement of its own. A failed
        // ASSERT leaves this helper alone; the calling test goes on.
        const Touch* t = input().find_touch(id);
        ASSERT_NE(t, nullptr);
        input().touch(id, TouchPhase::ended, t->position.x, t->position.y);
    }
};

TEST_F(WheelTest, TheAngleFollowsTheDragWithinMaxAngle) {
    struct Case {
        float max_angle, from, to, expected;
    };
    const Case cases[] = {
        {180, -90, 0, 90},      // top to right: a quarter turn clockwise
        {180, -90, -180, -90},  // top to left
        {90, -90, 90, 90},      // half a turn, clamped
        {720, -90, 450, 540},   // a turn and a half, past the wrap of the pointer angle
        {450, -90, 450, 450},  {90, -90, -270, -90},  // a full turn anticlockwise, clamped
    };
    for (const Case& c : cases) {
        load_wheel(c.max_angle);
        drag(1, c.from, c.to);
        EXPECT_NEAR(wheel().angle, c.expected, 1e-3) << c.from << " to " << c.to;
        lift(1);
        // 200 frames at 360 degrees a second allow 1200 degrees of return, more than the largest
        // angle of 540, and the release is taken in before finger 1 is used again.
        frame(200);
    }
}

TEST_F(WheelTest, TurningBackAfterTheStopTurnsBackAtOnce) {
    load_wheel(90);
    drag(1, -90, 90);  // clamped at 90 after a quarter turn
    // The drag went 90 degrees beyond the stop. Were that excess stored, moving back 45 degrees
    // would leave 180 - 45 = 135, still clamped to 90; the expected 45 shows that it is dropped.
    Vec2 p = on_circle(45);
    input().touch(1, TouchPhase::moved, p.x, p.y);
    frame();
    EXPECT_NEAR(wheel().angle, 45, 1e-3);
}

TEST_F(WheelTest, LetGoItReturnsToZeroAtReturnSpeed) {
    load_wheel(180, 360);
    drag(1, -90, 0);
    frame(30);
    EXPECT_NEAR(wheel().angle, 90, 1e-3) << "held: no return";
    lift(1);
    frame();  // released in the input step, then 6 degrees back in the update
    EXPECT_NEAR(wheel().angle, 84, 1e-3);
    frame(5);
    EXPECT_NEAR(wheel().angle, 54, 1e-3);
    // 54 degrees need 9 frames at 6 a frame; the others show that the wheel stops on exactly 0
    // without swinging past it.
    frame(20);
    EXPECT_EQ(wheel().angle, 0);
    EXPECT_FALSE(wheel().is_held());
}

TEST_F(WheelTest, AtRestThePictureTurnsWithTheKeyboardsSteering) {
    load_wheel(40, 200);  // as the gameplay wheel: 40 degrees, 200 degrees a second
    SteeringWheel& w = wheel();
    input().key_down("d");
    frame();  // 1/60 s at 200 degrees a second
    EXPECT_NEAR(w.shown_angle(), 200.0f / 60, 1e-3);
    frame(20);
    EXPECT_FLOAT_EQ(w.shown_angle(), 40) << "full right: axis 1 times maxAngle";
    EXPECT_EQ(w.angle, 0) << "the angle itself (what a phone steers with) is the hand's only";
    input().key_up("d");
    input().key_down("a");
    // Going from 40 to -40 takes 24 frames at 200 / 60 degrees a frame.
    frame(30);
    EXPECT_FLOAT_EQ(w.shown_angle(), -40);
    input().key_up("a");
    frame(30);
    EXPECT_FLOAT_EQ(w.shown_angle(), 0);
    // Held by a finger, the picture is the hand's, whatever the keys say.
    input().key_down("d");
    drag(1, -90, -120);
    EXPECT_NEAR(w.shown_angle(), -30, 1e-3);
    lift(1);
    frame();
    EXPECT_NEAR(w.shown_angle(), w.angle, 1e-3) << "on its way back it shows the angle";
    // The d key is still down, so an axis that was still followed would pull the picture to 40
    // here.
    w.followAxis.clear();
    frame(30);
    EXPECT_EQ(w.shown_angle(), 0) << "without an axis to follow it rests at 0";
}

TEST_F(WheelTest, PedalsAndButtonsAreTintedWhileHeld) {
    load_canvas(
        element(
            "Gas", R"("size": [80, 120])",
            R"({"type": "Image"}, {"type": "PointerEvents", "pressedColor": [0.5, 0.5, 0.5, 1]})") +
        ", " +
        element("Horn", R"("anchor": [0.1, 0.2], "size": [80, 80])",
                R"({"type": "Image"}, {"type": "Button"})"));
    PointerEvents& gas = comp<PointerEvents>("/Canvas/Gas");
    Button& horn = comp<Button>("/Canvas/Horn");
    EXPECT_EQ(gas.tint(), Color::white());
    EXPECT_EQ(horn.tint(), horn.normalColor);
    ASSERT_TRUE(ui().press(at("/Canvas/Gas")));
    ASSERT_TRUE(ui().press(at("/Canvas/Horn")));
    frame();
    EXPECT_EQ(gas.tint(), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(horn.tint(), horn.pressedColor);
    EXPECT_LT(horn.pressedColor.r, 0.7f) << "a press shows plainly";
    ASSERT_TRUE(ui().release(at("/Canvas/Gas")));
    ASSERT_TRUE(ui().release(at("/Canvas/Horn")));
    frame();
    EXPECT_EQ(gas.tint(), Color::white());
    EXPECT_EQ(horn.tint(), horn.normalColor);
}

TEST_F(WheelTest, TwoFingersHoldTwoControlsAtOnce) {
    load_canvas(element("Wheel", R"("anchor": [0.5, 0.5], "size": [200, 200])",
                        R"({"type": "SteeringWheel", "maxAngle": 180})") +
                ", " +
                element("Gas", R"("anchor": [0.9, 0.8], "size": [80, 120])",
                        R"({"type": "Image"}, {"type": "PointerEvents", "onPointerDown": [)" +
                            note("gas down") + R"(], "onPointerUp": [)" + note("gas up") + "]}") +
                ", " +
                element("Horn", R"("anchor": [0.1, 0.2], "size": [80, 80])",
                        R"({"type": "Button", "onClick": [)" + note("horn") + "]}"));
    PointerEvents& gas = comp<PointerEvents>("/Canvas/Gas");
    Vec2 g = rect("/Canvas/Gas").center();
    input().touch(7, TouchPhase::began, g.x, g.y);
    frame();
    EXPECT_TRUE(gas.is_held());

    drag(3, -90, 0);
    EXPECT_NEAR(wheel().angle, 90, 1e-3);
    EXPECT_TRUE(gas.is_held());

    ASSERT_TRUE(ui().click(at("/Canvas/Horn")));
    frame();
    lift(3);
    frame();
    EXPECT_FALSE(wheel().is_held());
    EXPECT_TRUE(gas.is_held()) << "lifting the steering finger leaves the pedal held";

    // The point (10, 10) lies outside both the pedal and the horn, so the log gains one "gas up"
    // and no second "horn".
    input().touch(7, TouchPhase::moved, 10, 10);  // slides off the pedal before lifting
    frame();
    lift(7);
    frame();
    EXPECT_FALSE(gas.is_held());
    EXPECT_EQ(log(), (std::vector<std::string>{"gas down", "horn", "gas up"}));
}

TEST_F(WheelTest, PressAndReleaseHoldAPedalThroughSyntheticFingers) {
    load_canvas(element("Gas", R"("size": [80, 120])",
                        R"({"type": "PointerEvents", "onPointerDown": [)" + note("down") +
                            R"(], "onPointerUp": [)" + note("up") + "]}"));
    ASSERT_TRUE(ui().press(at("/Canvas/Gas")));
    // Nothing is sent during these ten frames: the hold lasts by itself, and the log still has a
    // single "down".
    frame(10);
    EXPECT_TRUE(comp<PointerEvents>("/Canvas/Gas").is_held());
    ASSERT_TRUE(ui().release(at("/Canvas/Gas")));
    frame();
    EXPECT_FALSE(comp<PointerEvents>("/Canvas/Gas").is_held());
    EXPECT_EQ(log(), (std::vector<std::string>{"down", "up"}));
}

TEST_F(WheelTest, HidingAHeldPedalLetsGoWithItsReleaseOnce) {
    load_canvas(element("Gas", R"("size": [80, 120])",
                        R"({"type": "PointerEvents", "onPointerDown": [)" + note("down") +
                            R"(], "onPointerUp": [)" + note("up") + "]}"));
    Vec2 g = rect("/Canvas/Gas").center();
    input().touch(4, TouchPhase::began, g.x, g.y);
    frame();
    at("/Canvas/Gas").set_active(false);
    // No frame runs after the hiding, so the release has to happen inside set_active itself.
    EXPECT_FALSE(comp<PointerEvents>("/Canvas/Gas").is_held());
    EXPECT_EQ(log(), (std::vector<std::string>{"down", "up"}));
    // Shown again under the same finger, the finger's lift is not a second release.
    at("/Canvas/Gas").set_active(true);
    lift(4);
    frame();
    EXPECT_EQ(log(), (std::vector<std::string>{"down", "up"}));
}

}  // namespace
}  // namespace bw::test
