// An engine with the follow components registered, and helpers to check poses.
#pragma once

#include <gtest/gtest.h>

#include "platform/follow/follow_types.h"
#include "platform/follow/nav_agent.h"
#include "platform/follow/path_mover.h"
#include "platform/follow/smooth_follow.h"
#include "platform/follow/vehicle_camera.h"
#include "tests/platform/core/core_fixture.h"

namespace bw::test {

class FollowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        register_follow_types();
    }
    GameObject& object(const std::string& name, Vec3 position = {}, float yaw = 0) {
        GameObject& o = engine().world().create_object(name);
        o.transform().set_position(position);
        o.transform().set_euler_angles({0, yaw, 0});
        return o;
    }
};

/// Whether `from` faces `point`: the angle between its forward and the way to the point.
inline float degrees_off(const Transform& from, Vec3 point) {
    const Vec3 want = normalize(point - from.position());
    return std::acos(clampf(dot(from.forward(), want), -1, 1)) * kRadToDeg;
}

inline ::testing::AssertionResult near(Vec3 got, Vec3 want, float tol = 1e-3f) {
    if (distance(got, want) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x << ", "
           << want.y << ", " << want.z << ")";
}

}  // namespace bw::test
