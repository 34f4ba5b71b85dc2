/*
 * Decides whether a machine's joints may move and performs one bounded turn per call, testing the
 * bound before turning.
 */
#include "machines/joint_drive.h"

#include "machines/tool_slider.h"

namespace bw::tool {

bool operated(const Ref<Transform>& first_joint) {
    const Transform* j = first_joint.get();
    const Transform* root = j ? j->parent() : nullptr;
    return root && root->game_object().compare_tag("Maincar");
}

bool drive(Transform& joint, const RotationJoint& range, float v, float dt) {
    const Quat q = joint.local_rotation();
    // For a pure turn about x, the component is the sine of half the angle: 60 degrees gives 0.5,
    // so bounds are not degrees.
    const double c = range.tested == QuatComponent::x ? q.x : q.y;
    if (v > kRest && c >= range.high_limit) {
        joint.rotate_about(range.axis, range.high_rate * dt);
        return true;
    }
    if (v < kRest && c <= range.low_limit) {
        joint.rotate_about(range.axis, range.low_rate * dt);
        return true;
    }
    return false;
}

}  // namespace bw::tool
