// Plain types of the physics layer: handles, definitions, events and query results.
//
// Units are SI: metres, kilograms, seconds, newtons, newton-metres; angles in degrees.
// Axes follow platform/core/math.h (+X right, +Y up, +Z forward). Nothing here names the
// physics library underneath; see physics_world.h for the operations.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace bw {

/// Handle of a body. A removed body's handle reads as invalid (its generation moved on).
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never a live generation
    constexpr bool is_null() const { return generation == 0; }
    constexpr bool operator==(const BodyId&) const = default;
};

/// Handle of a shape on a body.
struct ShapeId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool is_null() const { return generation == 0; }
    constexpr bool operator==(const ShapeId&) const = default;
};

/// Position and rotation in world space (or relative to a parent, where said).
struct Pose {
    Vec3 position;
    Quat rotation;
    constexpr bool operator==(const Pose&) const = default;
};

enum class BodyType : uint8_t {
    Static,   ///< never moves (ground, walls, fixed triggers)
    Dynamic,  ///< simulated; may be switched to kinematic and back
};

enum class ForceMode : uint8_t {
    Force,    ///< newtons, acting over the next step
    Impulse,  ///< newton-seconds, applied at once
};

/// Everything needed to create a body. Defaults live here, in one place.
struct BodyDef {
    BodyType type = BodyType::Dynamic;
    Pose pose;
    float mass = 1.0f;       ///< kg, dynamic bodies only, > 0
    bool kinematic = false;  ///< moved only by its pose; pushes others, ignores forces
    bool use_gravity = true;
    bool allow_sleep = true;        ///< a resting body may stop being simulated until touched
    float linear_damping = 0.0f;    ///< 1/s, >= 0
    float angular_damping = 0.05f;  ///< 1/s, >= 0
    Vec3 linear_velocity;           ///< m/s of the centre of mass
    Vec3 angular_velocity;          ///< rad/s, world axes
    int layer = 0;                  ///< 0..31, see layers.h
    uint64_t user_data = 0;         ///< the engine's tag, handed back in events and hits
    bool enabled = true;            ///< a disabled body is out of the simulation and of queries
};

enum class ShapeType : uint8_t { Box, Sphere, Capsule, ConvexHull };

/// Everything needed to add a shape to a body. Sizes are scaled by `scale` (sign ignored).
struct ShapeDef {
    ShapeType type = ShapeType::Box;
    Vec3 half_extents{0.5f, 0.5f, 0.5f};  ///< box, m
    float radius = 0.5f;                  ///< sphere and capsule, m
    float height = 2.0f;                  ///< capsule end to end, caps included, m
    int axis = 1;                         ///< capsule axis: 0 = X, 1 = Y, 2 = Z
    std::vector<Vec3> points;             ///< convex hull, at least 4 not all in a plane
    Vec3 scale = Vec3::one();
    Pose local;               ///< relative to the body's pose
    bool is_trigger = false;  ///< reports overlaps, never pushes
    float friction = 0.6f;
    float restitution = 0.0f;
    uint64_t user_data = 0;
};

/// A box of the given full size (as authored), centred at `center`.
ShapeDef box_shape(Vec3 size, Vec3 center = {});
/// A sphere of `radius` centred at `center`.
ShapeDef sphere_shape(float radius, Vec3 center = {});
/// A capsule of `radius` and end-to-end `height` along +Y, centred at `center`.
ShapeDef capsule_shape(float radius, float height, Vec3 center = {});
/// The convex hull of `points` (body space before `local`).
ShapeDef hull_shape(std::vector<Vec3> points);

enum class ContactEventType : uint8_t {
    TriggerEnter,    ///< a body began to overlap a trigger shape
    TriggerStay,     ///< every step while the overlap lasts (enter's step excluded)
    TriggerExit,     ///< the overlap ended, or either side was removed or disabled
    CollisionBegin,  ///< first contact between two bodies that push each other
    CollisionStay,   ///< only when enabled with set_report_collision_stay
    CollisionEnd,    ///< contact ended, or either side was removed or disabled
};

/// One event of the last step. For triggers `body`/`shape` is the trigger's side and
/// `other` the body that entered (with the first of its shapes that touches).
struct ContactEvent {
    ContactEventType type = ContactEventType::TriggerEnter;
    BodyId body;
    ShapeId shape;
    BodyId other;
    ShapeId other_shape;
    uint64_t body_user_data = 0;
    uint64_t shape_user_data = 0;
    uint64_t other_user_data = 0;
    uint64_t other_shape_user_data = 0;
    Vec3 point;              ///< collisions: deepest contact point, world space
    Vec3 normal;             ///< collisions: unit normal pointing from `other` towards `body`
    Vec3 relative_velocity;  ///< collisions: velocity of `body` relative to `other` at `point`
};

/// First hit of a ray or line cast.
struct RayHit {
    BodyId body;
    ShapeId shape;
    uint64_t body_user_data = 0;
    uint64_t shape_user_data = 0;
    Vec3 point;
    Vec3 normal;
    float distance = 0;  ///< m from the ray's origin
};

inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

}  // namespace bw
