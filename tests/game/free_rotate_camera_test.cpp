/*
 * Feeds touches and mouse moves to a small scene to pin down how a FreeRotateCamera turns, changes
 * its height offset and follows its target. The fixture writes the scene, sets the screen size and
 * platform and runs one frame before each test. The tests then send input, let a frame pass after
 * each step so that the camera can react to it, and read the camera's offsets back.
 */
#include "vehicles/free_rotate_camera.h"

#include <gtest/gtest.h>

#include "game/game_types.h"
#include "platform/input/input.h"
#include "tests/platform/core/core_fixture.h"

namespace bw::test {
namespace {

// An 800 x 480 phone screen; the free area (outside the control rectangles) is the lower
// middle: x from 250 to 500, y from 187.5 down.
class FreeRotate : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        register_game_types();
        write("scenes/A.json", R"({"objects": [
            {"name": "Target", "position": [0, 0, 0]},
            {"name": "Camera", "components": [{"type": "FreeRotateCamera", "target": {"ref": "/Target"},
              "rect4": {"x": 0, "y": 0, "width": 0, "height": 0}}]}]})");
        engine().set_screen_size(800, 480);
        engine().set_platform(Platform::phone);
        std::string e;
        ASSERT_TRUE(engine().scenes().load_now("A", &e)) << e;
        frames(1);
    }
    FreeRotateCamera& cam() {
        return *engine().world().find_path("/Camera")->get_component<FreeRotateCamera>();
    }
    Input& input() { return Input::of(engine()); }
    // Each phase gets its own frame, so the camera sees the start point before the move. Ending
    // the touch lets the next drag use the same id.
    void drag(int id, Vec2 from, Vec2 to) {
        input().touch(id, TouchPhase::began, from.x, from.y);
        frames(1);
        input().touch(id, TouchPhase::moved, to.x, to.y);
        frames(1);
        input().touch(id, TouchPhase::ended, to.x, to.y);
        frames(1);
    }
};

TEST_F(FreeRotate, HorizontalDragsTurnByHalfTheirPixelsRoundedTowardZero) {
    // Half of 3 is 1.5, cut to 1; half of -3 is -1.5, cut to -1, where rounding down would give
    // -2. One pixel gives nothing.
    const struct {
        float dx;
        float degrees;
    } cases[] = {{3, 1}, {-3, -1}, {10, 5}, {1, 0}};
    for (const auto& c : cases) {
        // The angle adds up over the rows, so each one is measured from its own start.
        float before = cam().angle_offsetX;
        drag(1, {300, 300}, {300 + c.dx, 300});
        EXPECT_FLOAT_EQ(cam().angle_offsetX - before, c.degrees) << c.dx;
    }
}

TEST_F(FreeRotate, TouchInsideAControlAreaNeverTurnsTheCamera) {
    drag(1, {100, 300}, {160, 300});  // rect2: the left controls
    drag(1, {300, 50}, {360, 50});    // rect1: the top strip
    EXPECT_EQ(cam().angle_offsetX, 0);
}

TEST_F(FreeRotate, TwoFingersStopAllTurning) {
    // Both fingers lie in the free area and each moves 40 pixels, worth 20 degrees for a single
    // finger, so only their number can stop the turn.
    input().touch(1, TouchPhase::began, 300, 300);
    input().touch(2, TouchPhase::began, 320, 300);
    frames(1);
    input().touch(1, TouchPhase::moved, 340, 300);
    input().touch(2, TouchPhase::moved, 360, 300);
    frames(1);
    EXPECT_EQ(cam().angle_offsetX, 0);
}

TEST_F(FreeRotate, DraggingAFingerDownHoldsTheHeightOffsetAtZero) {
    // Starts above zero so that the drag has something to take away.
    cam().height_offsetY = 1;
    drag(1, {300, 200}, {300, 470});
    EXPECT_EQ(cam().height_offsetY, 0);
    drag(1, {300, 470}, {300, 200});
    EXPECT_FLOAT_EQ(cam().height_offsetY, 4.5f) << "an upward drag raises it, up to 4.5";
}

TEST_F(FreeRotate, WithTheMouseTheHeightOffsetGoesDownToMinusOne) {
    engine().set_platform(Platform::desktop);
    input().pointer_move(300, 200);
    input().pointer_button(true);
    frames(1);
    input().pointer_move(300, 470);  // dragging the mouse down raises the offset...
    frames(1);
    input().pointer_move(300, 200);  // ...and dragging it up lowers it, to -1 at most
    frames(1);
    input().pointer_move(300, 199);
    frames(1);
    input().pointer_button(false);
    frames(1);
    EXPECT_FLOAT_EQ(cam().height_offsetY, -1.0f);
}

TEST_F(FreeRotate, FollowsItsTargetBehindAtItsDistance) {
    // The camera needs time to settle. With the target at the origin, the length of the camera's x
    // and z is its horizontal distance.
    frames(300);
    Vec3 cam_pos = engine().world().find_path("/Camera")->transform().position();
    EXPECT_NEAR(std::sqrt(cam_pos.x * cam_pos.x + cam_pos.z * cam_pos.z), 5.0f, 0.05f);
}

}  // namespace
}  // namespace bw::test
