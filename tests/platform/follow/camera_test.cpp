/*
 * Runs the two camera behaviours in a live engine and checks where the camera ends up and what it
 * faces. Each test places a target, points a behaviour at it, steps frames and compares the pose
 * with one worked out by hand. Long runs of 600 frames let the easing die out before a settled
 * pose is checked; single frames catch the easing while it is under way.
 */
#include <gtest/gtest.h>

#include "tests/platform/follow/follow_fixture.h"

namespace bw::test {
namespace {

using FollowCameras = FollowTest;

// Degrees: the float floor of the facing check (acos near 1).
constexpr float kAim = 0.05f;

// Where a smooth-follow camera settles: `distance` behind the target's heading on the
// ground plane, `height` above it.
Vec3 settled(Vec3 target, float yaw, float dist, float height) {
    // Yaw 90 turns forward from +Z to +X, so a target at (3, 1, -2) with distance 6 and height 2
    // gives (-3, 3, -2).
    Vec3 p = target - Quat::angle_axis(yaw, Vec3::up()) * Vec3::forward() * dist;
    p.y = target.y + height;
    return p;
}

// One target pose with the follow settings to apply; `what` also goes into the object names and
// the failure text.
struct SettleCase {
    const char* what;
    Vec3 target;
    float yaw, distance, height;
};

const SettleCase kSettle[] = {
    {"facing +Z", {0, 0, 0}, 0, 10, 5},
    {"facing +X, off the origin", {3, 1, -2}, 90, 6, 2},
    {"turned past 180", {-4, 0.5f, 7}, 200, 8, 3},
    {"turned left", {0, 2, 0}, -45, 4, 1.5f},
};

TEST_F(FollowCameras, SmoothFollowSettlesBehindTheTargetAtDistanceAndHeight) {
    for (const SettleCase& c : kSettle) {
        GameObject& target = object(std::string("Target ") + c.what, c.target, c.yaw);
        GameObject& cam = object(std::string("Camera ") + c.what);
        auto& follow = cam.add_component<SmoothFollow>();
        follow.target = &target.transform();
        follow.distance = c.distance;
        follow.height = c.height;
        frames(600);
        EXPECT_TRUE(
            near(cam.transform().position(), settled(c.target, c.yaw, c.distance, c.height)))
            << c.what;
        EXPECT_LT(degrees_off(cam.transform(), c.target), kAim) << c.what;
        // The next case makes its own camera, and the extra frame lets this one's destruction take
        // effect first.
        engine().world().destroy(&cam);
        frames(1);
    }
}

TEST_F(FollowCameras, SmoothFollowEasesItsTurnAndClimbInsteadOfJumping) {
    GameObject& target = object("Car");
    GameObject& cam = object("Camera", {0, 0, -10});
    auto& follow = cam.add_component<SmoothFollow>();
    follow.target = &target.transform();
    frames(1);
    // The camera starts at height 0 and its default height is 5, so a jump would give 5 here.
    const float first = cam.transform().position().y;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 1.0f) << "rises at heightDamping per second, not at once";

    frames(600);
    // The target turns a quarter at once. The camera, already settled, may cover only part of the
    // 90 degrees in the next frame.
    target.transform().set_euler_angles({0, 90, 0});
    frames(1);
    const float yaw = cam.transform().euler_angles().y;
    EXPECT_GT(yaw, 0.5f);
    EXPECT_LT(yaw, 10.0f) << "turns at rotationDamping per second";
    frames(600);
    EXPECT_TRUE(near(cam.transform().position(), settled({}, 90, 10, 5)));
}

TEST_F(FollowCameras, SmoothFollowFollowsAMovingTargetAndTakesNewSettingsAtRunTime) {
    GameObject& target = object("Car");
    GameObject& cam = object("Camera");
    auto& follow = cam.add_component<SmoothFollow>();
    follow.target = &target.transform();
    follow.distance = 6;
    follow.height = 2;
    frames(600);
    for (int i = 1; i <= 120; ++i) {
        target.transform().set_position({0, 0, 0.2f * static_cast<float>(i)});
        frames(1);
        const Vec3 c = cam.transform().position();
        // Only turn and climb are eased. The ground distance holds within the same frame: at i =
        // 120 the target is at z 24 and the camera at 18.
        ASSERT_NEAR(c.z, 0.2f * static_cast<float>(i) - 6, 1e-3f) << "frame " << i;
        ASSERT_NEAR(c.x, 0, 1e-3f);
        ASSERT_LT(degrees_off(cam.transform(), target.transform().position()), kAim);
    }
    follow.distance = 3;
    follow.height = 4;
    frames(600);
    // The target is still at z 24 with yaw 0, so distance 3 and height 4 put the camera at (0, 4,
    // 21).
    EXPECT_TRUE(near(cam.transform().position(), settled(target.transform().position(), 0, 3, 4)));
}

TEST_F(FollowCameras, CameraWithoutTargetOrWhileTimeIsFrozenStaysPut) {
    GameObject& target = object("Car", {0, 0, 20});
    GameObject& cam = object("Camera", {1, 2, 3});
    auto& follow = cam.add_component<SmoothFollow>();
    frames(10);
    EXPECT_EQ(cam.transform().position(), (Vec3{1, 2, 3}));
    follow.target = &target.transform();
    engine().time().set_time_scale(0);
    frames(10);
    // Only y is compared. With time running, the default height of 5 above a target at y 0 would
    // lift the camera from 2.
    EXPECT_NEAR(cam.transform().position().y, 2, 1e-5f) << "no height change at time scale 0";
    engine().world().destroy(&target);
    engine().time().set_time_scale(1);
    frames(10);
    // The component outlives its target: the reference reads as null after the destruction, and
    // the frames before this check ran with it in place.
    EXPECT_EQ(follow.target.get(), nullptr);
}

// Whether the camera gets a separate point to look at; without one it looks at the car itself.
struct AimCase {
    const char* what;
    bool with_fixed_target;
};

TEST_F(FollowCameras, VehicleCameraSettlesBehindAndAboveAndLooksAtTheFixedTarget) {
    for (AimCase c : {AimCase{"fixed target", true}, AimCase{"no fixed target", false}}) {
        GameObject& car = object(std::string("Car ") + c.what, {5, 0, 5}, 90);
        GameObject& aim = engine().world().create_object("Aim", &car.transform());
        aim.transform().set_local_position({0, 1, 2});  // ahead of the car: world (7, 1, 5)
        GameObject& cam = object(std::string("Camera ") + c.what);
        auto& vc = cam.add_component<VehicleCamera>();
        vc.target = &car.transform();
        if (c.with_fixed_target) vc.fixedTarget = &aim.transform();
        vc.orbitDistance = 8;
        vc.height = 3;
        // The car faces +X, so 8 behind it is x = 5 - 8 = -3, with the height taken from its
        // ground position.
        const Vec3 wanted{5 - 8, 3, 5};
        const Vec3 look_at = c.with_fixed_target ? Vec3{7, 1, 5} : Vec3{5, 0, 5};

        frames(1);
        // The camera starts at the origin and its place is about 6.56 away, so after one frame it
        // must have moved less than about 3.28.
        EXPECT_LT(distance(cam.transform().position(), Vec3{}), distance(wanted, Vec3{}) * 0.5f)
            << c.what << ": eases toward its place";
        // Position is eased but aim is not: the camera already faces its point after the first
        // frame, from wherever it has got to.
        EXPECT_LT(degrees_off(cam.transform(), look_at), kAim) << c.what;
        frames(600);
        EXPECT_TRUE(near(cam.transform().position(), wanted)) << c.what;
        EXPECT_LT(degrees_off(cam.transform(), look_at), kAim) << c.what;
        engine().world().destroy(&cam);
        frames(1);
    }
}

TEST_F(FollowCameras, OnlyTheEnabledCameraBehaviourMovesTheCamera) {
    GameObject& car = object("Car", {0, 0, 0}, 0);
    GameObject& cam = object("Main Camera");
    auto& smooth = cam.add_component<SmoothFollow>();
    smooth.target = &car.transform();
    smooth.distance = 10;
    smooth.height = 5;
    auto& vehicle = cam.add_component<VehicleCamera>();
    vehicle.target = &car.transform();
    vehicle.orbitDistance = 4;
    vehicle.height = 1;

    // Both behaviours write the same transform, so one has to be off for the other's pose to hold.
    vehicle.set_enabled(false);
    frames(600);
    EXPECT_TRUE(near(cam.transform().position(), {0, 5, -10}));
    smooth.set_enabled(false);
    vehicle.set_enabled(true);
    frames(600);
    // The second behaviour takes over from the pose the first one left, (0, 5, -10), and settles
    // by its own settings.
    EXPECT_TRUE(near(cam.transform().position(), {0, 1, -4}));
}

}  // namespace
}  // namespace bw::test
