// SmoothFollow: a camera that trails its target at a distance behind and a height above,
// turning with the target's heading (its yaw on the ground plane: never its pitch or roll)
// and rising to its height with per-second damping.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class SmoothFollow : public Component {
public:
    Ref<Transform> target;
    float distance = 10;        // metres behind the target, on the ground plane
    float height = 5;           // metres above the target
    float heightDamping = 2;    // per second
    float rotationDamping = 3;  // per second

    static void describe(Describe<SmoothFollow>& d);

protected:
    /// Late step: yaw and height ease toward the target's, then the camera looks at it.
    void late_update() override;
};

}  // namespace bw
