// The World: every live scene object, the lifecycle of their components, timed sequences
// and scheduled calls. The Engine drives it frame by frame (see engine.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace bw {

class Engine;

/// Names of the 32 layers; "Default" is 0 and "Ignore Raycast" is 2.
class Layers {
public:
    Layers();
    /// Layer index of a name, or -1.
    int index(std::string_view name) const;
    const std::string& name(int index) const;
    /// Gives an unused index to a new name (or returns the existing one); -1 when full.
    int add(std::string_view name);

private:
    std::string names_[32];
};

class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return *engine_; }
    Layers& layers() { return layers_; }

    /// Makes a live object at the scene root (or under `parent`).
    GameObject& create_object(std::string name, Transform* parent = nullptr);
    /// Makes an object not yet attached to the world (used by the scene builder).
    std::unique_ptr<GameObject> make_detached(std::string name);
    /// Attaches detached objects (every object of the built trees, parents first); those
    /// without a parent become roots, in order. Runs the creation steps of all of them,
    /// then their enable steps.
    void attach(std::vector<std::unique_ptr<GameObject>> objects);
    /// Moves `object` under `new_parent` (nullptr: to the root), keeping local values.
    void reparent(GameObject* object, GameObject* new_parent);

    /// Destroys an object (and its children) or a component at the end of the frame.
    void destroy(GameObject* object);
    void destroy(Component* component);
    /// Destroys an object once `delay` seconds of game time have passed (it goes at the end
    /// of the frame in which the time is up, as destroy does). An object already gone, or
    /// gone with its scene, is skipped; a later destroy of the same object does not wait.
    void destroy(GameObject* object, double delay);
    /// Timed destroys still waiting (for tests and debug views).
    size_t timed_destroy_count() const;
    /// Keeps the root of `object` alive across scene loads.
    void mark_persistent(GameObject* object);
    /// Destroys every root object that does not survive scene loads, at once.
    void destroy_scene_objects();
    /// Deletes what was destroyed this frame (end of frame).
    void flush_destroyed();

    const std::vector<GameObject*>& roots() const { return roots_; }
    /// First active object with that name (or a path "/A/B" from the root).
    GameObject* find(std::string_view name) const;
    /// First active object with that tag, in scene order.
    GameObject* find_with_tag(std::string_view tag) const;
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    /// Object by path from the scene root, inactive ones too: "/Canvas/Pause", "Name[2]".
    GameObject* find_path(std::string_view path) const;
    /// Every component of type T on live objects in scene order (active ones unless asked).
    template <class T>
    std::vector<T*> find_components(bool include_inactive = false) const;
    std::vector<Component*> find_components(const TypeInfo& type, bool include_inactive) const;
    /// Visits every live object depth first in scene order.
    template <class F>
    void for_each_object(F&& f) const;

    /// The watched transforms whose world pose changed since the last call (see
    /// PoseWatcher), each once, in the order they first changed, brought up to date.
    std::vector<Transform*> take_moved();
    size_t moved_count() const { return moved_.size(); }

    // Frame phases, called by the Engine.
    void run_pending_starts();
    void run_fixed_updates();
    void run_updates();
    void run_late_updates();
    void run_sequences_and_invokes();

    // Sequences and scheduled calls (used through Component).
    SequenceRef start_sequence(Component& owner, Sequence sequence);
    void stop_sequences(const Component& owner);
    void schedule(Component& owner, std::string method, double delay);
    bool is_scheduled(const Component& owner, std::string_view method) const;
    void cancel_scheduled(const Component& owner, std::string_view method);
    size_t sequence_count() const { return sequences_.size(); }

    // Lifecycle bookkeeping (used by GameObject and Component).
    void on_component_added(Component& c);
    void activate_component(Component& c);
    void deactivate_component(Component& c);
    void queue_start(Component& c);

private:
    struct RunningSequence {
        Sequence::Handle handle;
        Ref<Component> owner;
        std::shared_ptr<SequenceState> state;
        double wake_time = 0;
        uint64_t wake_frame = 0;
        std::shared_ptr<SequenceState> waiting_on;
        bool executing = false;
        bool stopped = false;
    };
    struct ScheduledCall {
        Ref<Component> owner;
        std::string method;
        double due;
        bool cancelled = false;
    };
    struct TimedDestroy {
        Ref<GameObject> object;
        double due;
    };

    void resume(size_t index);
    void take_request(RunningSequence& s);
    void finish_sequence(RunningSequence& s);
    void destroy_now(GameObject* object);
    void destroy_tree(GameObject* object, bool unlink_root);
    void purge_dead();
    void compact_steps();
    template <class F>
    static void visit(GameObject* o, F& f);

    friend class Transform;

    Engine* engine_;
    Layers layers_;
    std::vector<Transform*> moved_;  // watched transforms that moved; null = gone since
    std::vector<std::unique_ptr<GameObject>> owned_;  // every object, live or detached-built
    std::vector<GameObject*> roots_;
    // The running components (enabled, on active objects) of each frame step, in the order
    // they started running, only those whose type has its own code for the step: a scene of
    // plain colliders and meshes costs no call per frame. A removed one leaves a null until
    // the next compaction.
    enum Step { kFixedStep, kUpdateStep, kLateStep, kStepCount };
    struct StepList {
        std::vector<Component*> items;
        bool holes = false;
    };
    StepList steps_[kStepCount];
    std::vector<Ref<Component>> pending_starts_;
    std::vector<Ref<GameObject>> destroyed_objects_;
    std::vector<Ref<Component>> destroyed_components_;
    std::vector<std::unique_ptr<RunningSequence>> sequences_;
    std::vector<ScheduledCall> scheduled_;
    std::vector<TimedDestroy> timed_destroys_;
    uint64_t next_order_ = 1;
};

template <class F>
void World::visit(GameObject* o, F& f) {
    f(*o);
    for (Transform* c : o->transform().children())
        visit(&c->game_object(), f);
}

template <class F>
void World::for_each_object(F&& f) const {
    for (GameObject* r : roots_)
        visit(r, f);
}

template <class T>
std::vector<T*> World::find_components(bool include_inactive) const {
    std::vector<T*> out;
    for_each_object([&](GameObject& o) {
        if (o.is_destroyed() || (!include_inactive && !o.active_in_hierarchy())) return;
        for (T* t : o.get_components<T>())
            out.push_back(t);
    });
    return out;
}

}  // namespace bw
