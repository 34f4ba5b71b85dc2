// Rigidbody: makes its object a simulated body. Colliders on the object and on its
// children (without a rigid body of their own) are its shapes; WheelColliders below it
// make it a wheeled vehicle.
//
// Authored: mass (kg), isKinematic, useGravity, centerOfMass (local; (0,0,0) means computed
// from the shapes until set), maxDriveSpeed (m/s, the top speed of a wheeled body's motor).
// Run time: velocity, angularVelocity. A kinematic body stops
// dead and follows its transform; switching back lets it fall again. Settings written at run
// time take effect at the next fixed step, asleep or awake.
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
class Rigidbody;

/// A field of a Rigidbody that the physics takes up at the next fixed step after a write
/// (by the game, or by a scenario's `set` through the type description). The write lists its
/// body for that step, so the bodies whose settings stay as they were cost nothing per step.
/// It reads and writes as a T; a copy is a plain value that lists no body.
template <class T>
class BodySetting {
public:
    BodySetting(T value = T{}) : value_(value) {}  // NOLINT: reads as a T
    BodySetting(const BodySetting& other) : value_(other.value_) {}
    BodySetting& operator=(const BodySetting& other) { return *this = other.value_; }
    BodySetting& operator=(T value);
    operator T() const { return value_; }  // NOLINT: reads as a T
    const T& get() const { return value_; }

private:
    friend class Rigidbody;
    T value_;
    Rigidbody* owner_ = nullptr;
};

template <class T>
struct Codec<BodySetting<T>> {
    static bool read(const Value& v, BodySetting<T>& out, ReadContext& ctx) {
        T value = out.get();
        if (!Codec<T>::read(v, value, ctx)) return false;
        out = value;
        return true;
    }
    static Value write(const BodySetting<T>& s) { return Codec<T>::write(s.get()); }
};

class Rigidbody : public Component, private PoseWatcher {
public:
    Rigidbody();

    BodySetting<float> mass = 1.0f;
    BodySetting<bool> isKinematic = false;
    BodySetting<bool> useGravity = true;
    BodySetting<Vec3> centerOfMass;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    /// With wheels: the speed (m/s) at which the motor's push has faded to nothing.
    BodySetting<float> maxDriveSpeed = 20.0f;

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

    // Used by the physics module. Each fixed step looks only at the bodies that have something
    // to do: those whose settings or wheels changed (settings_step), whose object code moved
    // (pose_changed), that drive wheels (wheels_before_step, wheels_after_step) and those the
    // step simulated (after_step).
    BodyId body() const { return body_; }
    uint64_t physics_id() const { return id_; }
    VehicleId vehicle() const { return vehicle_; }
    void attach(Collider& c);
    void detach(Collider& c);
    void wheels_changed();
    void settings_step();
    void wheels_before_step();
    void after_step();
    void wheels_after_step();

protected:
    void on_enable() override;
    void on_disable() override;

private:
    template <class T>
    friend class BodySetting;
    void setting_written();
    void pose_changed() override;
    void apply_settings(PhysicsWorld& world);
    void rebuild_vehicle(PhysicsWorld& world);

    Physics* physics_ = nullptr;  // while running
    uint64_t id_ = 0;
    BodyId body_;
    VehicleId vehicle_;
    std::vector<WheelCollider*> wheels_;
    bool vehicle_dirty_ = false;
    bool listed_ = false;  // on the physics' list for the next step's settings_step
    Pose last_pose_;
    std::uint64_t synced_version_ = 0;  // pose version of the object when last compared
    bool applied_kinematic_ = false;
    bool applied_gravity_ = true;
    float applied_mass_ = 0;
    float applied_drive_speed_ = 0;
    Vec3 applied_com_;
    bool com_set_ = false;
};

template <class T>
BodySetting<T>& BodySetting<T>::operator=(T value) {
    value_ = value;
    if (owner_) owner_->setting_written();
    return *this;
}

}  // namespace bw
