// Components: the behaviours attached to scene objects.
//
// The engine calls the lifecycle hooks in the order of the main loop (see engine.h):
// awake when the component is created on an active object (or when its object first
// becomes active), on_enable/on_disable whenever it starts or stops running, on_start once
// before its first update, then fixed_update, update and late_update each frame, and
// on_destroy at the end of the frame in which it was destroyed. Trigger and collision
// hooks are called by the physics module after each fixed step.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/sequence.h"
#include "platform/core/time.h"

namespace bw {

class Collider;
class Engine;
class GameObject;
class Transform;
class World;
class Time;
struct Collision;
struct TypeInfo;

class Component : public Tracked {
public:
    virtual ~Component();

    GameObject& game_object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    Engine& engine() const;
    const Time& time() const;
    const TypeInfo& type_info() const { return *type_; }
    /// Registered type name ("CarController").
    const std::string& type_name() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    /// Enabled and on an object active in the hierarchy.
    bool is_active_and_enabled() const;
    bool is_destroyed() const { return destroyed_; }

    /// Starts a timed sequence owned by this component; it runs at once up to its first
    /// wait. It ends with the component's object destroyed or deactivated, or stop_all().
    SequenceRef start(Sequence sequence);
    /// Starts the reflected operation `method` as a sequence (or calls it if it is plain).
    void start(std::string_view method);
    /// Stops every timed sequence of this component.
    void stop_all();

    /// Calls the reflected operation `method` after `delay` seconds of game time.
    void invoke(std::string_view method, float delay);
    /// Checks the authored fields once a scene or template has been read, before anything
    /// runs: an empty string when they make sense, else what is wrong (a load error).
    virtual std::string validate() const { return {}; }

    /// Whether a call of `method` (any, when empty) is scheduled.
    bool is_invoking(std::string_view method = {}) const;
    void cancel_invoke(std::string_view method = {});

protected:
    // Lifecycle hooks.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void on_start() {}
    virtual void fixed_update() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}

public:
    // Physics callbacks, called on the components of both objects of a contact.
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_stay(Collider& /*other*/) {}
    virtual void on_trigger_exit(Collider& /*other*/) {}
    virtual void on_collision_enter(const Collision& /*collision*/) {}

private:
    friend class World;
    friend class GameObject;
    friend class SceneBuilder;
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool running_ = false;  // between on_enable and on_disable
    bool started_ = false;
    bool destroyed_ = false;
    bool start_queued_ = false;
    // Index in the world's list of each frame step (fixed, per-frame, late) that the
    // component's type has its own code for; -1 when it is not listed.
    int step_slot_[3] = {-1, -1, -1};
};

/// Type description of a registered type (see describe.h).
template <class T>
const TypeInfo& type_of();

}  // namespace bw
