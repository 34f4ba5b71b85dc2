// UprightFrame keeps the heading of its parent and drops its pitch and roll.
#include "platform/follow/upright_frame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bw {
namespace {

TEST(UprightFrame, TheHeadingIsTheYawOfTheForwardAxisOnTheGround) {
    struct Case {
        const char* what;
        Vec3 euler;  // degrees: pitch (x), yaw (y), roll (z)
        float yaw;
    };
    const Case cases[] = {
        {"upright", {0, 30, 0}, 30},
        {"on its roof", {0, 30, 180}, 30},
        {"on its side", {0, -120, 90}, -120},
        {"nose up a slope", {-40, 75, 0}, 75},
        {"tipped over backwards past the vertical", {-120, 10, 0}, -170},
        {"straight up: the fallback", {-90, 45, 0}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float yaw = UprightFrame::heading_yaw(Quat::from_euler(c.euler), 7);
        EXPECT_NEAR(std::remainder(yaw - c.yaw, 360.0f), 0, 0.05f);
    }
}

}  // namespace
}  // namespace bw
