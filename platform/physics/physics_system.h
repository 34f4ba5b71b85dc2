// Physics: the engine subsystem that runs the physics world in the fixed step and ties
// its bodies to scene objects.
//
// Each fixed step: poses moved by code are pushed to the bodies (a dynamic body is
// teleported, a kinematic one moved, a static collider follows), wheels take their
// torques, the world steps once, dynamic bodies write their poses back to their objects,
// and the step's trigger and collision callbacks reach the components of both objects
// (and of the rigid body's object, for a collider on a child). When a collider or body
// goes away mid-overlap (disabled, hidden, destroyed, even from inside a callback), the
// exit callbacks are delivered at once to every object that had the enter.
//
// Trigger overlaps are kept here per (trigger collider, other body): enter once, stay each
// step, exit once, whichever of the body's colliders touches.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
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
    /// carries a collider of a rigid body on another object, of that body's object).
    static void deliver(ContactKind kind, GameObject& target, Collider& other,
                        const Collision* collision = nullptr);

    void fixed_step(float dt) override;

    // Bookkeeping for the components.
    uint64_t add(Collider* c);
    uint64_t add(Rigidbody* rb);
    void remove(uint64_t id);
    /// A running body with a body in the world (found by it after a step that moved it).
    void bind(Rigidbody& rb);
    void unbind(Rigidbody& rb);
    /// Lists a body for the next fixed step's look at its settings and wheels (once: `listed`
    /// is the body's flag for it).
    void review(Rigidbody& rb, bool& listed);
    /// A body with wheels is looked at every step (their torques and turns).
    void set_driving(Rigidbody& rb, bool driving);
    Collider* collider(uint64_t id) const;
    Rigidbody* rigidbody(uint64_t id) const;
    /// The shape of collider `id` left the world: its overlaps end with the next dispatch.
    void shape_removed(uint64_t id);
    /// Delivers the events waiting in the world (exits of removed shapes).
    void dispatch_events();
    /// Trigger overlaps in progress (for tests and debug views).
    size_t overlap_count() const { return overlaps_.size(); }

private:
    struct Overlap {
        Ref<Collider> trigger;
        Ref<Collider> other;
        // The objects that received the enter, so that the exit reaches the same ones.
        std::vector<Ref<GameObject>> trigger_side;
        std::vector<Ref<GameObject>> other_side;
    };
    using OverlapKey = std::pair<uint64_t, uint64_t>;  // trigger collider id, other body

    void dispatch(const ContactEvent& e);
    void dispatch_trigger(ContactKind kind, const ContactEvent& e);
    void end_overlaps_of(uint64_t collider_id);
    void end_overlap(std::map<OverlapKey, Overlap>::iterator it);

    Engine& engine_;
    PhysicsWorld world_;
    uint64_t next_id_ = 1;
    std::unordered_map<uint64_t, Ref<Collider>> colliders_;
    std::unordered_map<uint64_t, Ref<Rigidbody>> bodies_;
    // What a step looks at, so that its cost follows what changes and not what exists.
    std::vector<Rigidbody*> body_at_;     // by the index of its body in the world
    std::vector<Ref<Rigidbody>> review_;  // settings or wheels changed since the last step
    std::vector<Rigidbody*> driving_;     // bodies with wheels
    std::map<OverlapKey, Overlap> overlaps_;
    std::vector<uint64_t> removed_shapes_;  // colliders whose overlaps are to end
    std::vector<uint64_t> removed_ids_;     // unregistered once the dispatch in progress ends
    bool dispatching_ = false;
};

}  // namespace bw
