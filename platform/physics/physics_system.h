// Physics: the engine subsystem that runs the physics world in the fixed step and ties
// its bodies to scene objects.
//
// Each fixed step: poses moved by code are pushed to the bodies (a dynamic body is
// teleported, a kinematic one moved, a static collider follows), wheels take their
// torques, the world steps once, dynamic bodies write their poses back to their objects,
// and the step's trigger and collision callbacks reach the components of both objects
// (and of the rigid body's object, for a collider on a child). When a collider or body
// goes away mid-overlap, the exit callbacks are delivered at once, while both sides live.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace bw {

class Collider;
class Rigidbody;

/// What a ray or line cast hit.
struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
};

/// What a collision callback receives: the other side of the contact.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its rigid body, if any
    GameObject* game_object = nullptr;
    Vec3 point;
    Vec3 normal;  // pointing towards the receiver
    Vec3 relative_velocity;
};

enum class ContactKind { trigger_enter, trigger_stay, trigger_exit, collision_enter };

class Physics : public Subsystem {
public:
    explicit Physics(Engine& engine) : engine_(engine) {}
    ~Physics() override;

    /// The engine's physics; added when the engine has none.
    static Physics& of(Engine& engine);

    PhysicsWorld& world() { return world_; }

    /// First collider along a ray (unlimited by default) on the layers of `mask`;
    /// triggers are not hit.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance = kUnlimited,
                                      uint32_t mask = kDefaultRaycastLayers) const;
    /// First collider on the segment between two points.
    std::optional<RaycastHit> linecast(Vec3 from, Vec3 to,
                                       uint32_t mask = kDefaultRaycastLayers) const;
    /// Pushes dynamic bodies within `radius` of `center` away from it.
    void add_explosion_force(float force, Vec3 center, float radius, float upwards = 0);

    /// Calls the contact hook on every live component of `target` (and, when `target`
    /// carries a collider of a rigid body elsewhere, of that body's object).
    static void deliver(ContactKind kind, GameObject& target, Collider& other,
                        const Collision* collision = nullptr);

    void fixed_step(float dt) override;

    // Bookkeeping for the components.
    uint64_t add(Collider* c);
    uint64_t add(Rigidbody* rb);
    void remove(uint64_t id);
    Collider* collider(uint64_t id) const;
    Rigidbody* rigidbody(uint64_t id) const;
    /// Delivers the events waiting in the world (exits of removed shapes).
    void dispatch_events();

private:
    void dispatch(const ContactEvent& e);

    Engine& engine_;
    PhysicsWorld world_;
    uint64_t next_id_ = 1;
    std::unordered_map<uint64_t, Ref<Collider>> colliders_;
    std::unordered_map<uint64_t, Ref<Rigidbody>> bodies_;
    std::vector<uint64_t> collider_order_;  // static colliders, in the order they came
    std::vector<uint64_t> body_order_;
    bool dispatching_ = false;
};

}  // namespace bw
