// Rigidbody: makes its object a simulated body. Colliders on the object and on its
// children (without a rigid body of their own) are its shapes; WheelColliders below it
// make it a wheeled vehicle.
//
// Authored: mass (kg), isKinematic, useGravity, centerOfMass (local; (0,0,0) means computed
// from the shapes until set), maxDriveSpeed (m/s, the top speed of a wheeled body's motor).
// Run time: velocity, angularVelocity. A kinematic body stops
// dead and follows its transform; switching back lets it fall again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/describe.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/vehicle.h"

namespace bw {

class Collider;
class WheelCollider;
class Physics;

class Rigidbody : public Component {
public:
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    Vec3 centerOfMass;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    /// With wheels: the speed (m/s) at which the motor's push has faded to nothing.
    float maxDriveSpeed = 20.0f;

    /// Switches the kinematic state at once (same as writing isKinematic).
    void set_kinematic(bool kinematic);
    /// Sets the centre of mass (local space); the body takes it at the next fixed step.
    void set_center_of_mass(Vec3 local);
    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 w);
    void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Pushes this body away from `center` with `force` fading to 0 at `radius` (nothing
    /// beyond it), from a point `upwards` below the centre; a kinematic body is not moved.
    void add_explosion_force(float force, Vec3 center, float radius, float upwards = 0,
                             ForceMode mode = ForceMode::Force);
    bool is_sleeping() const;

    static void describe(Describe<Rigidbody>& d);
    std::string validate() const override;

    // Used by the physics module.
    BodyId body() const { return body_; }
    uint64_t physics_id() const { return id_; }
    VehicleId vehicle() const { return vehicle_; }
    void attach(Collider& c);
    void detach(Collider& c);
    void wheels_changed() { vehicle_dirty_ = true; }
    void before_step(Physics& physics);
    void after_step(Physics& physics);

protected:
    void on_enable() override;
    void on_disable() override;

private:
    void apply_settings(PhysicsWorld& world);
    void rebuild_vehicle(PhysicsWorld& world);

    uint64_t id_ = 0;
    BodyId body_;
    VehicleId vehicle_;
    std::vector<WheelCollider*> wheels_;
    bool vehicle_dirty_ = false;
    Pose last_pose_;
    std::uint64_t synced_version_ = 0;  // pose version of the object when last compared
    bool asleep_before_ = false;        // the body slept when the step began
    bool applied_kinematic_ = false;
    bool applied_gravity_ = true;
    float applied_mass_ = 0;
    float applied_drive_speed_ = 0;
    Vec3 applied_com_;
    bool com_set_ = false;
};

}  // namespace bw
