// WheelCollider: one wheel of the vehicle made by the Rigidbody above it. The wheel's
// object marks the top of its suspension; the wheel hangs up to suspensionDistance below.
//
// Authored: radius (m), suspensionDistance (m), spring (N/m), damper (N·s/m), friction.
// Run time: motorTorque and brakeTorque (N·m), steerAngle (degrees, positive turns right),
// rpm (read: revolutions per minute, positive rolling forward), isGrounded.
#pragma once

#include "platform/core/describe.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"

namespace bw {

class WheelCollider : public Component {
public:
    float radius = 0.4f;
    float suspensionDistance = 0.3f;
    float spring = 35000.0f;
    float damper = 4500.0f;
    float friction = 1.2f;
    float motorTorque = 0;
    float brakeTorque = 0;
    float steerAngle = 0;
    float rpm = 0;
    bool isGrounded = false;

    /// World position and rotation of the tyre (with steer and spin), for the visible wheel.
    void GetWorldPose(Vec3& position, Quat& rotation) const;

    static void describe(Describe<WheelCollider>& d);
    std::string validate() const override;

    // Used by the vehicle's Rigidbody.
    void bind(Rigidbody* rb, int index) {
        owner_ = Ref<Rigidbody>(rb);
        index_ = index;
    }
    int index() const { return index_; }
    Rigidbody* owner() const { return owner_.get(); }

protected:
    void on_enable() override;
    void on_disable() override;

private:
    Ref<Rigidbody> owner_;
    int index_ = -1;
};

}  // namespace bw
