// The physics world: rigid bodies made of shapes, triggers, contact events and ray queries.
//
// Bodies and shapes are created from plain definitions (physics_types.h) and handed out as
// handles; a stale handle is ignored by setters and reads as missing. `step` advances
// exactly one fixed step and then produces that step's contact events, in a deterministic
// order. The same inputs in the same order give the same results. Vehicles: vehicle.h.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/layers.h"
#include "platform/physics/physics_types.h"

namespace bw {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- world ---
    /// Gravity in m/s² (default 0, -9.81, 0).
    void set_gravity(Vec3 gravity);
    Vec3 gravity() const;
    /// Advances one fixed step of `dt` seconds (> 0), then records the step's events.
    void step(float dt);
    /// The dynamic bodies the last step simulated, in a fixed order: the only ones whose poses
    /// it changed (the others slept through it, or are static or kinematic).
    const std::vector<BodyId>& simulated_bodies() const;
    /// Events since the last call: exits from removals first, then those of the steps.
    std::vector<ContactEvent> take_events();
    /// Whether Bullet's step walks only what takes part in it (on by default: the awake
    /// bodies, the pairs with an awake side, the islands reached from them) or, as Bullet does
    /// by itself, every body, pair and island (for comparing the two).
    void set_lean_step(bool on);
    /// Whether resting contacts report CollisionStay every step (off by default).
    void set_report_collision_stay(bool on);
    /// Whether bodies on layers `a` and `b` touch at all (all pairs do by default).
    void set_layers_collide(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;

    // --- bodies ---
    /// A new body, or a null id with a one-line reason in `error` when `def` is invalid.
    BodyId create_body(const BodyDef& def, std::string* error = nullptr);
    /// Removes the body and its shapes; current overlaps and contacts end with exit events.
    void remove_body(BodyId body);
    bool is_valid(BodyId body) const;
    /// Takes the body out of (or back into) the simulation; disabling ends its overlaps.
    void set_enabled(BodyId body, bool enabled);
    bool is_enabled(BodyId body) const;

    /// Pose of the body's origin (not of its centre of mass).
    Pose pose(BodyId body) const;
    /// Teleports the body: no sweep, velocities kept, kinematic bodies get no velocity from it.
    void set_pose(BodyId body, const Pose& pose);
    /// Moves a kinematic body to `pose` over the next step, pushing what is in the way.
    void move_kinematic(BodyId body, const Pose& pose);

    BodyType type(BodyId body) const;
    /// Kinematic on: stops dead and then only follows its pose. Off: simulated again.
    void set_kinematic(BodyId body, bool kinematic);
    bool is_kinematic(BodyId body) const;
    void set_mass(BodyId body, float kg);
    float mass(BodyId body) const;
    /// Centre of mass in body space; fixes it until reset_center_of_mass.
    void set_center_of_mass(BodyId body, Vec3 local);
    /// Back to the centre of mass computed from the shapes (by volume).
    void reset_center_of_mass(BodyId body);
    Vec3 center_of_mass(BodyId body) const;
    /// Centre of mass in world space.
    Vec3 world_center_of_mass(BodyId body) const;
    void set_use_gravity(BodyId body, bool use);
    bool uses_gravity(BodyId body) const;
    void set_damping(BodyId body, float linear, float angular);

    /// Velocity of the centre of mass, m/s.
    Vec3 linear_velocity(BodyId body) const;
    void set_linear_velocity(BodyId body, Vec3 v);
    /// Angular velocity about world axes, rad/s.
    Vec3 angular_velocity(BodyId body) const;
    void set_angular_velocity(BodyId body, Vec3 w);
    /// Velocity of the body's material at world point `p`.
    Vec3 point_velocity(BodyId body, Vec3 p) const;
    /// Force (N) or impulse (N·s) through the centre of mass.
    void add_force(BodyId body, Vec3 f, ForceMode mode = ForceMode::Force);
    /// Force or impulse at world point `p`.
    void add_force_at(BodyId body, Vec3 f, Vec3 p, ForceMode mode = ForceMode::Force);
    /// Torque (N·m) or angular impulse about world axes.
    void add_torque(BodyId body, Vec3 t, ForceMode mode = ForceMode::Force);
    /// Pushes dynamic bodies whose centre of mass lies within `radius` of `center` away from
    /// a point `upwards` metres below it, with `force` fading linearly to 0 at the radius.
    void add_explosion_force(Vec3 center, float radius, float force, float upwards = 0,
                             ForceMode mode = ForceMode::Force);
    /// The same push on one body: nothing when its centre of mass lies beyond `radius`, or
    /// when it is static, kinematic or disabled.
    void add_explosion_force(BodyId body, Vec3 center, float radius, float force, float upwards = 0,
                             ForceMode mode = ForceMode::Force);

    bool is_sleeping(BodyId body) const;
    void wake_up(BodyId body);
    void set_layer(BodyId body, int layer);
    int layer(BodyId body) const;
    void set_user_data(BodyId body, uint64_t data);
    uint64_t user_data(BodyId body) const;

    // --- shapes ---
    /// A new shape on `body`, or a null id with a one-line reason in `error`.
    ShapeId add_shape(BodyId body, const ShapeDef& def, std::string* error = nullptr);
    /// Removes one shape; a trigger shape's overlaps end with exit events.
    void remove_shape(ShapeId shape);
    bool is_valid(ShapeId shape) const;
    BodyId shape_body(ShapeId shape) const;
    /// Shapes of `body`, ordered by handle.
    std::vector<ShapeId> shapes(BodyId body) const;
    /// Moves a shape relative to its body.
    void set_shape_local_pose(ShapeId shape, const Pose& local);
    uint64_t shape_user_data(ShapeId shape) const;

    // --- queries ---
    /// First solid shape along a ray from `origin` in `direction` within `max_distance`, on
    /// the layers of `mask`. Trigger shapes are skipped unless `hit_triggers`.
    std::optional<RayHit> ray_cast(Vec3 origin, Vec3 direction, float max_distance = kUnlimited,
                                   uint32_t mask = kDefaultRaycastLayers,
                                   bool hit_triggers = false) const;
    /// First hit on the segment from `from` to `to`.
    std::optional<RayHit> line_cast(Vec3 from, Vec3 to, uint32_t mask = kDefaultRaycastLayers,
                                    bool hit_triggers = false) const;
    /// Bodies whose shapes overlap a sphere (sorted by handle).
    std::vector<BodyId> overlap_sphere(Vec3 center, float radius, uint32_t mask = kAllLayers,
                                       bool hit_triggers = false) const;

    struct Impl;
    /// The private state, for the other parts of this module (vehicle.cpp).
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace bw
