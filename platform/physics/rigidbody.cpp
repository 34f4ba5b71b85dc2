/*
 * Ties a game object to a body in the physics world and keeps the two in agreement. Enabling
 * creates the body from the current fields and takes over the colliders that belong to it;
 * disabling undoes this and hands the surviving colliders on. Field writes and wheel changes ask
 * the physics for a review, and settings_step later compares the settings with their applied_
 * copies and rebuilds the vehicle if needed. Poses go both ways: pose_changed sends moves made by
 * code to the body, after_step writes simulated poses back, and last_pose_ with synced_version_
 * tells the two apart.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/wheel_collider.h"

namespace bw {

namespace {

Pose pose_of(const Transform& t) {
    return {t.position(), t.rotation()};
}

// The tolerances absorb rounding: a shift of 0.00002 along one axis counts as a move, one of
// 0.000005 does not.
bool moved(const Pose& a, const Pose& b) {
    return distance(a.position, b.position) > 1e-5f ||
           angle_between(a.rotation, b.rotation) > 1e-3f;
}

}  // namespace

void Rigidbody::describe(Describe<Rigidbody>& d) {
    d.field("mass", &Rigidbody::mass)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("centerOfMass", &Rigidbody::centerOfMass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("maxDriveSpeed", &Rigidbody::maxDriveSpeed)
        .method("velocity", &Rigidbody::velocity)
        .method("set_velocity", &Rigidbody::set_velocity)
        .method("set_kinematic", &Rigidbody::set_kinematic);
}

std::string Rigidbody::validate() const {
    // The negated comparison also turns away NaN, for which `mass > 0` is false; isfinite then
    // rules out infinity.
    if (!(mass > 0) || !std::isfinite(mass)) return "mass must be above 0";
    if (!(maxDriveSpeed > 0) || !std::isfinite(maxDriveSpeed))
        return "maxDriveSpeed must be above 0";
    return {};
}

Rigidbody::Rigidbody() {
    // The in-class initialisers ran with owner_ still null and so notified nobody. From here on a
    // write to one of these fields reaches setting_written.
    mass.owner_ = this;
    isKinematic.owner_ = this;
    useGravity.owner_ = this;
    centerOfMass.owner_ = this;
    maxDriveSpeed.owner_ = this;
}

void Rigidbody::setting_written() {
    // Without a body a write just stores its value, because on_enable reads the fields afresh when
    // it creates one.
    if (physics_ && !body_.is_null()) physics_->review(*this, listed_);
}

void Rigidbody::wheels_changed() {
    vehicle_dirty_ = true;
    if (physics_ && !body_.is_null()) physics_->review(*this, listed_);
}

void Rigidbody::on_enable() {
    Physics& physics = Physics::of(engine());
    PhysicsWorld& world = physics.world();
    // Registered before the body is made, because the id goes into its user_data. on_disable gives
    // the id back even when create_body failed.
    id_ = physics.add(this);
    BodyDef def;
    def.type = BodyType::Dynamic;
    def.pose = pose_of(transform());
    // Assigning the field does not run validate, so a zero, negative or NaN mass can arrive here;
    // the body then starts with 1.
    def.mass = mass > 0 ? mass.get() : 1.0f;
    def.kinematic = isKinematic;
    def.use_gravity = useGravity;
    def.linear_damping = std::max(0.0f, drag);
    def.angular_damping = std::max(0.0f, angularDrag);
    def.layer = game_object().layer();
    def.user_data = id_;
    std::string error;
    body_ = world.create_body(def, &error);
    if (body_.is_null()) {
        debug_log().error("Rigidbody on \"" + game_object().path() + "\": " + error);
        return;
    }
    // Set only once the body exists, so after a failed creation the null pointer keeps on_disable
    // from unbinding something that was never bound.
    physics_ = &physics;
    physics.bind(*this);
    watch(transform());
    last_pose_ = def.pose;
    synced_version_ = transform().pose_version();
    // The applied_ copies start from what the body was created with, so the first settings_step
    // does not send the same values again. For the mass that is the value used, not the field.
    applied_kinematic_ = isKinematic;
    applied_gravity_ = useGravity;
    applied_mass_ = def.mass;
    com_set_ = false;
    applied_com_ = {};
    if (centerOfMass.get() != Vec3{}) {
        world.set_center_of_mass(body_, centerOfMass);
        applied_com_ = centerOfMass;
        com_set_ = true;
    }
    // Colliders that came first (as static ones) and those below now belong to this body.
    for (Collider* c : game_object().get_components_in_children<Collider>(false))
        if (c->is_active_and_enabled() && find_owner_body(c->game_object(), true) == this)
            c->reattach();
    // Only marks the vehicle as due and asks for a review; rebuild_vehicle makes it in
    // settings_step.
    wheels_changed();
}

void Rigidbody::on_disable() {
    Physics& physics = Physics::of(engine());
    PhysicsWorld& world = physics.world();
    std::vector<Collider*> attached;
    // The list is made first, while attached_rigidbody() still names this body, and serves the
    // three passes further down.
    for (Collider* c : game_object().get_components_in_children<Collider>(true))
        if (c->attached_rigidbody() == this) attached.push_back(c);
    // The vehicle was created on body_, so it goes before the body does.
    if (!vehicle_.is_null()) remove_vehicle(world, vehicle_);
    vehicle_ = {};
    for (WheelCollider* w : wheels_)
        w->bind(nullptr, -1);
    wheels_.clear();
    unwatch();
    if (physics_) physics.unbind(*this);
    physics_ = nullptr;
    if (!body_.is_null()) world.remove_body(body_);
    body_ = {};
    for (Collider* c : attached)
        physics.shape_removed(c->physics_id());
    // Events go out before the colliders are told they are detached and before this body's id is
    // given up.
    physics.dispatch_events();
    for (Collider* c : attached)
        c->detached();
    physics.remove(id_);
    // Colliders that go on running become static (or join another body above); those whose
    // object is being destroyed with it (a scene unload) are left to go.
    for (Collider* c : attached)
        if (c->is_active_and_enabled() && !c->game_object().is_destroyed()) c->reattach();
}

void Rigidbody::attach(Collider& c) {
    if (body_.is_null()) return;
    ShapeDef def;
    std::string error;
    // The collider describes its shape, shape_frame then works on that description with this
    // body's transform, and attached_to is called only after add_shape succeeded. A failure at
    // either step is logged and leaves the collider without a shape here.
    if (!c.make_shape(def, error)) {
        debug_log().error(c.type_name() + " on \"" + c.game_object().path() + "\": " + error);
        return;
    }
    c.shape_frame(transform(), def);
    def.user_data = c.physics_id();
    ShapeId shape = Physics::of(engine()).world().add_shape(body_, def, &error);
    if (shape.is_null()) {
        debug_log().error(c.type_name() + " on \"" + c.game_object().path() + "\": " + error);
        return;
    }
    c.attached_to(this, shape, def.local);
    if (com_set_) Physics::of(engine()).world().set_center_of_mass(body_, applied_com_);
}

void Rigidbody::detach(Collider& c) {
    if (!body_.is_null() && !c.shape().is_null()) {
        Physics& physics = Physics::of(engine());
        physics.world().remove_shape(c.shape());
        physics.shape_removed(c.physics_id());
        physics.dispatch_events();
    }
    c.detached();
}

void Rigidbody::set_kinematic(bool kinematic) {
    // This write asks for a review as well; applied_kinematic_, updated below, lets that later
    // step find nothing to change.
    isKinematic = kinematic;
    if (body_.is_null()) return;
    Physics::of(engine()).world().set_kinematic(body_, kinematic);
    applied_kinematic_ = kinematic;
}

void Rigidbody::set_center_of_mass(Vec3 local) {
    // Taken by the body at the next fixed step: code that sets it several times in a frame
    // (a vehicle shifting its weight while braking) moves the body's mass once.
    centerOfMass = local;
}

Vec3 Rigidbody::velocity() const {
    return body_.is_null() ? Vec3{} : Physics::of(engine()).world().linear_velocity(body_);
}
void Rigidbody::set_velocity(Vec3 v) {
    if (!body_.is_null()) Physics::of(engine()).world().set_linear_velocity(body_, v);
}
Vec3 Rigidbody::angular_velocity() const {
    return body_.is_null() ? Vec3{} : Physics::of(engine()).world().angular_velocity(body_);
}
void Rigidbody::set_angular_velocity(Vec3 w) {
    if (!body_.is_null()) Physics::of(engine()).world().set_angular_velocity(body_, w);
}
void Rigidbody::add_force(Vec3 force, ForceMode mode) {
    if (!body_.is_null()) Physics::of(engine()).world().add_force(body_, force, mode);
}
void Rigidbody::add_explosion_force(float force, Vec3 center, float radius, float upwards,
                                    ForceMode mode) {
    if (!body_.is_null())
        Physics::of(engine()).world().add_explosion_force(body_, center, radius, force, upwards,
                                                          mode);
}
bool Rigidbody::is_sleeping() const {
    return !body_.is_null() && Physics::of(engine()).world().is_sleeping(body_);
}

void Rigidbody::apply_settings(PhysicsWorld& world) {
    // Fields written directly (by scenarios or the game) take effect here.
    if (isKinematic != applied_kinematic_) {
        world.set_kinematic(body_, isKinematic);
        applied_kinematic_ = isKinematic;
    }
    if (useGravity != applied_gravity_) {
        world.set_use_gravity(body_, useGravity);
        applied_gravity_ = useGravity;
    }
    // A mass of 0 or below is not sent: the body keeps the last usable one.
    if (mass > 0 && mass != applied_mass_) {
        world.set_mass(body_, mass);
        applied_mass_ = mass;
    }
    const Vec3 com = centerOfMass;
    // An untouched (0,0,0) is skipped, leaving the centre computed from the shapes. Writing
    // (0,-0.5,0) sends it and sets com_set_; writing (0,0,0) after that is sent too, as an
    // explicit centre at the origin, not as a return to the computed one.
    if ((com_set_ || com != Vec3{}) && (!com_set_ || com != applied_com_)) {
        world.set_center_of_mass(body_, com);
        applied_com_ = com;
        com_set_ = true;
    }
}

void Rigidbody::rebuild_vehicle(PhysicsWorld& world) {
    vehicle_dirty_ = false;
    if (!vehicle_.is_null()) remove_vehicle(world, vehicle_);
    vehicle_ = {};
    for (WheelCollider* w : wheels_)
        w->bind(nullptr, -1);
    wheels_.clear();
    VehicleDef def;
    // A speed of 0 or below leaves the default of VehicleDef in place. The field is still recorded
    // as written, so settings_step does not rebuild again for the same value.
    if (maxDriveSpeed > 0) def.max_drive_speed = maxDriveSpeed;
    applied_drive_speed_ = maxDriveSpeed;
    for (WheelCollider* w : game_object().get_components_in_children<WheelCollider>(false)) {
        if (!w->is_active_and_enabled() || find_owner_body(w->game_object(), true) != this)
            continue;
        WheelDef wd;
        Vec3 world_point = w->transform().position();
        // The wheel's offset in the body's axes, in world units because no scale is divided out.
        // With an unrotated body at (10,0,0) and a wheel at (11,-0.5,1) it is (1,-0.5,1).
        wd.connection = transform().rotation().inverse() * (world_point - transform().position());
        wd.radius = w->radius;
        wd.suspension_distance = w->suspensionDistance;
        wd.spring = w->spring;
        wd.damper = w->damper;
        wd.friction = w->friction;
        wd.steer = true;
        def.wheels.push_back(wd);
        // Both lists grow together, so a wheel's place in wheels_ is also its index in the
        // vehicle.
        wheels_.push_back(w);
    }
    if (!def.wheels.empty()) {
        std::string error;
        vehicle_ = create_vehicle(world, body_, def, &error);
        if (vehicle_.is_null()) {
            debug_log().error("wheels of \"" + game_object().path() + "\": " + error);
            // Emptied so that the loop below binds no wheel to a vehicle that does not exist.
            wheels_.clear();
        }
    }
    for (size_t i = 0; i < wheels_.size(); ++i)
        wheels_[i]->bind(this, static_cast<int>(i));
    physics_->set_driving(*this, !vehicle_.is_null());
}

void Rigidbody::settings_step() {
    // Cleared first, so that a later write can list the body again.
    listed_ = false;
    if (body_.is_null()) return;
    PhysicsWorld& world = physics_->world();
    apply_settings(world);
    // The top speed is part of the VehicleDef, so a change means building the vehicle anew.
    if (!vehicle_.is_null() && maxDriveSpeed != applied_drive_speed_) vehicle_dirty_ = true;
    if (vehicle_dirty_) rebuild_vehicle(world);
}

void Rigidbody::pose_changed() {
    // Only an object that code moved (or whose parents moved) since the last step is
    // compared with the body's pose; the step's own write-back comes here unchanged.
    if (body_.is_null() || transform().pose_version() == synced_version_) return;
    Pose now = pose_of(transform());
    // Recorded even if the move proves too small to send. last_pose_ then stays as it was, so tiny
    // moves add up: six of 0.000002 the same way make 0.000012 and reach the body.
    synced_version_ = transform().pose_version();
    if (!moved(now, last_pose_)) return;
    PhysicsWorld& world = physics_->world();
    if (isKinematic)
        world.move_kinematic(body_, now);
    else
        world.set_pose(body_, now);
    last_pose_ = now;
}

void Rigidbody::wheels_before_step() {
    PhysicsWorld& world = physics_->world();
    if (vehicle_.is_null()) return;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        WheelCollider* w = wheels_[i];
        int k = static_cast<int>(i);
        set_motor_torque(world, vehicle_, k, w->motorTorque);
        // A negative brake torque counts as no braking, while motor torque keeps its sign.
        set_brake_torque(world, vehicle_, k, std::max(0.0f, w->brakeTorque));
        set_steer_angle(world, vehicle_, k, w->steerAngle);
    }
}

void Rigidbody::after_step() {
    // Called for the bodies the step simulated: the others kept their poses.
    if (body_.is_null() || isKinematic) return;
    Pose p = physics_->world().pose(body_);
    transform().set_position(p.position);
    transform().set_rotation(p.rotation);
    // Read back from the transform instead of copied from p, so any rounding in storing the pose
    // is not taken for a move later.
    last_pose_ = pose_of(transform());
    synced_version_ = transform().pose_version();
}

void Rigidbody::wheels_after_step() {
    if (vehicle_.is_null()) return;
    PhysicsWorld& world = physics_->world();
    for (size_t i = 0; i < wheels_.size(); ++i) {
        int k = static_cast<int>(i);
        wheels_[i]->rpm = wheel_rpm(world, vehicle_, k);
        wheels_[i]->isGrounded = wheel_grounded(world, vehicle_, k);
    }
}

}  // namespace bw
