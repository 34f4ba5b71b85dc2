/*
 * Checks the conventions that the rest of the engine relies on: the direction of yaw, Euler
 * conversion, look rotations, matrix inversion and angle interpolation.
 */
#include "platform/core/math.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

void expect_near(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Math, PositiveYawTurnsForwardToTheRight) {
    expect_near(Quat::from_euler({0, 90, 0}) * Vec3::forward(), Vec3::right());
}

TEST(Math, EulerRoundTripsThroughQuaternion) {
    const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 180}, {45, 0, 90}, {0, 0, 0}};
    for (Vec3 e : cases) {
        Quat q = Quat::from_euler(e);
        // Rotations are compared, not the angles, because different triples can mean the same
        // turn, such as 350 and -10 degrees.
        Quat back = Quat::from_euler(q.euler());
        EXPECT_LT(angle_between(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Math, LookRotationPointsForwardAtTarget) {
    // Normalized because a rotated unit forward vector keeps length one and could not equal a
    // longer target.
    Vec3 dir = normalize(Vec3{3, 1, -2});
    expect_near(Quat::look_rotation(dir) * Vec3::forward(), dir);
    // Looking straight up is the degenerate case: the direction lies along the up axis, so their
    // cross product is zero and gives no sideways axis.
    expect_near(Quat::look_rotation(Vec3::up()) * Vec3::forward(), Vec3::up());
}

TEST(Math, MatrixInverseUndoesTrs) {
    Mat4 m = Mat4::trs({1, 2, 3}, Quat::from_euler({10, 40, 70}), {2, 2, 2});
    expect_near((m.inverse() * m).transform_point({5, -1, 2}), {5, -1, 2});
}

TEST(Math, LerpAngleTakesTheShorterArc) {
    // The short way from 350 to 10 is +20, so halfway is 350 + 10 = 360; the result is not wrapped
    // to 0. In reverse it is 10 - 10 = 0.
    EXPECT_NEAR(lerp_angle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(lerp_angle(10, 350, 0.5f), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace bw
