// VehicleCamera: the main camera behind a vehicle. Each late step it eases toward a point
// orbitDistance behind the vehicle (by its heading on the ground plane, turned by
// orbitAngle) and `height` above it, then aims at fixedTarget (or the vehicle itself).
#pragma once

#include "platform/core/describe.h"

namespace bw {

class VehicleCamera : public Component {
public:
    Ref<Transform> target;       // the vehicle
    Ref<Transform> fixedTarget;  // the point on the vehicle the camera aims at
    float orbitDistance = 6;     // metres behind the target, on the ground plane
    float height = 2;            // metres above the target
    float damping = 4;           // per second; 0 places the camera at once
    float orbitAngle = 0;        // degrees about the vertical, from straight behind

    static void describe(Describe<VehicleCamera>& d);

protected:
    void on_enable() override;
    /// Late step: position = lerp(position, wanted, clamp01(damping * dt)), then look at the aim.
    void late_update() override;

private:
    Vec3 heading_ = Vec3::forward();  // last usable ground-plane heading of the target
};

}  // namespace bw
