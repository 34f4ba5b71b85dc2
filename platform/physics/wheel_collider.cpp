/*
 * Ties a wheel component to the vehicle of a Rigidbody on its object or above it. Enabling or
 * disabling the wheel tells that body its set of wheels changed, and bind later stores the body
 * and the wheel's index here. GetWorldPose uses that pair to read the simulated pose from the
 * physics world.
 */
#include "platform/physics/wheel_collider.h"

#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace bw {

void WheelCollider::describe(Describe<WheelCollider>& d) {
    d.field("radius", &WheelCollider::radius)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("spring", &WheelCollider::spring)
        .field("damper", &WheelCollider::damper)
        .field("friction", &WheelCollider::friction)
        .field("motorTorque", &WheelCollider::motorTorque)
        .field("brakeTorque", &WheelCollider::brakeTorque)
        .field("steerAngle", &WheelCollider::steerAngle)
        .field("rpm", &WheelCollider::rpm)
        .field("isGrounded", &WheelCollider::isGrounded);
}

std::string WheelCollider::validate() const {
    // Written as !(x > 0) so that a NaN is refused as well.
    if (!(radius > 0) || !std::isfinite(radius)) return "radius must be above 0";
    if (!(suspensionDistance > 0)) return "suspensionDistance must be above 0";
    if (!(spring > 0)) return "spring must be above 0";
    if (damper < 0) return "damper must not be negative";
    if (!find_owner_body(game_object(), false))
        return "needs a Rigidbody on its object or above it";
    return {};
}

void WheelCollider::on_enable() {
    if (Rigidbody* rb = find_owner_body(game_object(), true)) rb->wheels_changed();
}

void WheelCollider::on_disable() {
    // The bound body is told first: owner_ is the only route to it here, and the next line clears
    // it.
    if (Rigidbody* rb = owner_.get()) rb->wheels_changed();
    owner_.reset();
    index_ = -1;
    rpm = 0;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    Rigidbody* rb = owner_.get();
    // Until bind has run and the body has a vehicle, the pose is that of the wheel's own object.
    if (!rb || rb->vehicle().is_null() || index_ < 0) {
        position = transform().position();
        rotation = transform().rotation();
        return;
    }
    Pose p = wheel_pose(Physics::of(engine()).world(), rb->vehicle(), index_);
    position = p.position;
    rotation = p.rotation;
}

}  // namespace bw
