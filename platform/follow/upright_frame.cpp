/*
 * Reduces the parent's world rotation to a turn about the vertical.
 */
#include "platform/follow/upright_frame.h"

#include <cmath>

namespace bw {

float UprightFrame::heading_yaw(const Quat& rotation, float fallback) {
    const Vec3 f = rotation * Vec3::forward();
    if (f.x * f.x + f.z * f.z < 1e-6f) return fallback;
    // With x first, the angle runs from +z toward +x: forward (1, 0, 0) gives 90 degrees.
    return std::atan2(f.x, f.z) * kRadToDeg;
}

void UprightFrame::update() {
    const Transform* parent = transform().parent();
    if (!parent) return;
    yaw_ = heading_yaw(parent->rotation(), yaw_);
    transform().set_rotation(Quat::angle_axis(yaw_, Vec3::up()));
}

}  // namespace bw
