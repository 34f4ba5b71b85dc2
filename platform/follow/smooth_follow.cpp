#include "platform/follow/smooth_follow.h"

#include "platform/core/time.h"
#include "platform/follow/upright_frame.h"

namespace bw {

void SmoothFollow::describe(Describe<SmoothFollow>& d) {
    d.field("target", &SmoothFollow::target)
        .field("distance", &SmoothFollow::distance)
        .field("height", &SmoothFollow::height)
        .field("heightDamping", &SmoothFollow::heightDamping)
        .field("rotationDamping", &SmoothFollow::rotationDamping);
}

void SmoothFollow::late_update() {
    Transform* t = target.get();
    if (!t) return;
    const float dt = time().delta();
    Transform& self = transform();
    const Vec3 target_position = t->position();

    // The target's heading on the ground plane: a target that tips or rolls over does not
    // swing the camera round or under it.
    const float wanted_yaw = UprightFrame::heading_yaw(t->rotation(), self.euler_angles().y);
    const float wanted_height = target_position.y + height;
    const float yaw = lerp_angle(self.euler_angles().y, wanted_yaw, clamp01(rotationDamping * dt));
    const float current_height =
        lerpf(self.position().y, wanted_height, clamp01(heightDamping * dt));

    Vec3 position =
        target_position - Quat::angle_axis(yaw, Vec3::up()) * Vec3::forward() * distance;
    position.y = current_height;
    self.set_position(position);
    self.look_at(target_position);
}

}  // namespace bw
