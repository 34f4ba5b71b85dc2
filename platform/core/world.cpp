/*
 * Owns every object of the running scene and drives its life: attach, awake, enable, start,
 * per-frame steps, sequences, delayed calls and destruction. Components that run sit in one list
 * per step as raw pointers, and each remembers its slot in that list, so leaving a list blanks the
 * slot and compact_steps closes the gaps later. Destruction has two stages: destroy() marks and
 * queues, then flush_destroyed() runs the hooks, clears weak references and frees memory. Hooks
 * may call back into the world at many points, so loops go by index, flags are set before the hook
 * they guard, and conditions are read again after it.
 */
#include "platform/core/world.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/path.h"

namespace bw {

namespace {
// Game time is summed from frame times; waits compare with this much slack.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// --- Layers ------------------------------------------------------------------------

Layers::Layers() {
    // Slots 3, 6 and 7 stay unnamed, and add() begins at 8, so an added name does not land among
    // the first eight.
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

// Unnamed slots are skipped, so looking up an empty name gives -1 rather than the first free slot.
int Layers::index(std::string_view name) const {
    for (int i = 0; i < 32; ++i)
        if (!names_[i].empty() && names_[i] == name) return i;
    return -1;
}

const std::string& Layers::name(int index) const {
    static const std::string empty;
    return index >= 0 && index < 32 ? names_[index] : empty;
}

// A known name returns its existing index, so adding twice is harmless. New names take the first
// free slot from 8 to 31; once those 24 are used the result is -1.
int Layers::add(std::string_view name) {
    if (int i = index(name); i >= 0) return i;
    for (int i = 8; i < 32; ++i)
        if (names_[i].empty()) {
            names_[i] = name;
            return i;
        }
    return -1;
}

// --- Objects -----------------------------------------------------------------------

World::World(Engine& engine) : engine_(&engine) {}

World::~World() {
    // Tear down without lifecycle calls into a half-destroyed engine: disable steps and
    // destroy steps still run, in reverse creation order.
    for (auto& s : sequences_)
        if (s->handle) s->handle.destroy();
    // Sequence frames go before the objects, so whatever their locals release on the way out still
    // finds the components in place.
    sequences_.clear();
    scheduled_.clear();
    // Every object goes: a disable step sees its object (and the others) as being destroyed,
    // as in a scene unload, so nothing is rebuilt on the way out (colliders of a body made
    // static again, each a new physics body).
    for (auto& o : owned_)
        o->destroyed_ = true;
    // Calls on_disable directly instead of deactivate_component, as the step lists need no upkeep
    // when the whole world goes.
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) {
        GameObject* o = it->get();
        for (auto& c : o->components_) {
            if (c->running_) {
                c->running_ = false;
                c->on_disable();
            }
        }
    }
    // A second pass, so that every disable step has run before the first destroy step. Components
    // whose awake never ran get no on_destroy.
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it)
        for (auto& c : (*it)->components_)
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->on_destroy();
            }
    // Memory is released only after all hooks, which may still reach other objects through
    // pointers.
    owned_.clear();
}

// The new object enters as a root through attach; reparent then moves it from roots_ to the
// parent's children and works out its activity again under that parent.
GameObject& World::create_object(std::string name, Transform* parent) {
    auto obj = make_detached(std::move(name));
    GameObject& ref = *obj;
    std::vector<std::unique_ptr<GameObject>> list;
    list.push_back(std::move(obj));
    attach(std::move(list));
    if (parent) reparent(&ref, &parent->game_object());
    return ref;
}

std::unique_ptr<GameObject> World::make_detached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
}

// Moves an object between the places that can list it: its old parent's children, roots_, or
// neither for a detached object without a parent. new_parent must lie outside the object's own
// subtree, as the links are set as given.
void World::reparent(GameObject* object, GameObject* new_parent) {
    Transform& t = object->transform_;
    if (t.parent_) {
        auto& sib = t.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
    } else if (object->live_) {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
    }
    t.parent_ = new_parent ? &new_parent->transform_ : nullptr;
    t.changed();
    if (new_parent) {
        new_parent->transform_.children_.push_back(&t);
    } else if (object->live_) {
        roots_.push_back(object);
    }
    // A root counts as having an active parent. Detached objects skip this because attach computes
    // their activity when they join the world.
    if (object->live_) object->refresh_active(new_parent ? new_parent->active_in_hierarchy_ : true);
}

// Takes ownership of detached objects and brings them to life in separate passes over the whole
// batch. The input must list parents before their children: the activity pass reads the parent's
// result, so a child listed first would see a stale flag.
void World::attach(std::vector<std::unique_ptr<GameObject>> objects) {
    std::vector<GameObject*> added;
    added.reserve(objects.size());
    for (auto& o : objects) {
        GameObject* raw = o.get();
        raw->world_ = this;
        raw->live_ = true;
        raw->order_ = next_order_++;
        if (!raw->transform_.parent_) roots_.push_back(raw);
        owned_.push_back(std::move(o));
        added.push_back(raw);
    }
    // Hierarchy activity first, without hooks; parents come before their children.
    for (GameObject* o : added) {
        Transform* p = o->transform_.parent_;
        bool parent_active = p ? p->owner_->active_in_hierarchy_ : true;
        o->active_in_hierarchy_ = parent_active && o->active_self_;
    }
    // All creation steps, then all enable steps, in scene order.
    for (GameObject* o : added) {
        // The size is read again each turn because awake may add components to this object. One
        // already awoken by on_component_added is passed over by the awoken_ test.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (o->active_in_hierarchy_ && !c->awoken_ && !c->destroyed_) {
                c->awoken_ = true;
                c->awake();
            }
        }
    }
    // Starts only when the whole batch is awake, so on_enable can rely on the other objects' awake
    // having run. Activity and enabled_ are tested here anew, since an awake may have changed
    // them.
    for (GameObject* o : added) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (o->active_in_hierarchy_ && c->enabled_ && c->awoken_ && !c->destroyed_)
                activate_component(*c);
        }
    }
}

// On an inactive object nothing runs and awoken_ stays false. Otherwise awake runs at once, and
// the conditions are tested again after it because awake may disable or destroy the component or
// deactivate its object.
void World::on_component_added(Component& c) {
    GameObject& o = *c.object_;
    if (!o.active_in_hierarchy_) return;
    c.awoken_ = true;
    c.awake();
    if (c.enabled_ && o.active_in_hierarchy_ && !c.destroyed_) activate_component(c);
}

// Enters the component in its step lists, then calls on_enable. running_ is set first, so a nested
// call from on_enable returns early instead of listing the component twice.
void World::activate_component(Component& c) {
    if (c.running_ || c.destroyed_) return;
    c.running_ = true;
    const TypeInfo* type = c.type_;
    // Without type information the component joins all the step lists, as there is no way to tell
    // which steps it has.
    const bool has[kStepCount] = {!type || type->has_fixed_update, !type || type->has_update,
                                  !type || type->has_late_update};
    for (int s = 0; s < kStepCount; ++s) {
        if (!has[s]) continue;
        // The slot is the index the component is about to take: with five items in the list it
        // becomes 5. deactivate_component uses it to avoid a search.
        c.step_slot_[s] = static_cast<int>(steps_[s].items.size());
        steps_[s].items.push_back(&c);
    }
    c.on_enable();
    // on_start is put off until run_pending_starts. If on_enable switched the component off again
    // it is still queued here, and the running_ test there drops it.
    if (!c.started_) queue_start(c);
}

// Leaves a null in each step list instead of erasing, because a step loop may be walking the list
// by index. From [a, b, c], removing b gives [a, null, c], and c keeps slot 2.
void World::deactivate_component(Component& c) {
    if (!c.running_) return;
    c.running_ = false;
    for (int s = 0; s < kStepCount; ++s) {
        const int slot = c.step_slot_[s];
        if (slot < 0) continue;
        std::vector<Component*>& items = steps_[s].items;
        if (static_cast<size_t>(slot) < items.size() && items[static_cast<size_t>(slot)] == &c) {
            items[static_cast<size_t>(slot)] = nullptr;
            steps_[s].holes = true;
        }
        c.step_slot_[s] = -1;
    }
    c.on_disable();
    // Deactivating an object ends its sequences (disabling only the component does not).
    if (!c.object_->active_in_hierarchy_) stop_sequences(c);
}

// The flag keeps a component from being queued twice while it waits; the Ref lets it die in the
// queue without leaving a dangling pointer.
void World::queue_start(Component& c) {
    if (c.start_queued_) return;
    c.start_queued_ = true;
    pending_starts_.push_back(Ref<Component>(&c));
}

// Marks the whole subtree at once, so searches stop returning it, but queues only the top object:
// destroy_tree takes the descendants along. A later destroy() of a marked descendant returns
// early.
void World::destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    auto mark = [](GameObject& o) { o.destroyed_ = true; };
    visit(object, mark);
    destroyed_objects_.push_back(Ref<GameObject>(object));
}

void World::destroy(Component* component) {
    if (!component || component->destroyed_) return;
    component->destroyed_ = true;
    destroyed_components_.push_back(Ref<Component>(component));
}

// The flag goes on the root because destroy_scene_objects looks only at roots, so the object's
// entire tree survives a scene change.
void World::mark_persistent(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform().root();
    root->owner_->persistent_ = true;
}

// Runs the hooks and unlinks the tree immediately, but the memory stays in owned_ until
// purge_dead.
void World::destroy_now(GameObject* object) {
    destroy_tree(object, true);
}

// destroyed_ alone is not enough to free an object: it is also set on objects still queued, whose
// hooks have yet to run. The alive token goes false only once the tree has been dealt with.
void World::purge_dead() {
    owned_.erase(std::remove_if(owned_.begin(), owned_.end(),
                                [](const std::unique_ptr<GameObject>& o) {
                                    return o->destroyed_ && !*o->alive_token();
                                }),
                 owned_.end());
}

// Runs in stages over the whole tree: disable steps from the top down, destroy steps in reverse,
// unlinking, then marking dead. With unlink_root false a root stays in roots_, and the caller must
// remove it, as destroy_scene_objects does in one sweep.
void World::destroy_tree(GameObject* object, bool unlink_root) {
    // Disable and destroy steps for the whole tree, children first for destroy.
    std::vector<GameObject*> tree;
    auto collect = [&](GameObject& o) { tree.push_back(&o); };
    visit(object, collect);
    for (GameObject* o : tree) {
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            if (c->running_) deactivate_component(*c);
        }
        o->active_in_hierarchy_ = false;
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        for (auto& c : (*it)->components_) {
            // Needed although components were deactivated above: the object still counted as
            // active then, so deactivate_component left its sequences running. The empty method
            // name below cancels all scheduled calls of the component.
            stop_sequences(*c);
            cancel_scheduled(*c, {});
            bool was_awoken = c->awoken_;
            c->destroyed_ = true;
            if (was_awoken) c->on_destroy();
        }
    }
    // Unlink from the hierarchy, then free.
    Transform& t = object->transform_;
    // Only the top object is unlinked; links inside the tree can stay, since all of it goes
    // together.
    if (t.parent_) {
        auto& sib = t.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
        t.parent_ = nullptr;
        t.changed();
    } else if (unlink_root) {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
    }
    // Comes after all hooks, so references into the tree still resolve while on_disable and
    // on_destroy run and read as null afterwards.
    for (GameObject* o : tree) {
        o->mark_dead();
        for (auto& c : o->components_)
            c->mark_dead();
    }
}

void World::destroy_scene_objects() {
    // Collected first, because the hooks run by destroy_tree may add or remove roots.
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots_)
        if (!r->persistent_) doomed.push_back(r);
    for (GameObject* r : doomed)
        destroy_tree(r, false);
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(),
                                [](GameObject* r) { return !*r->alive_token(); }),
                 roots_.end());
    purge_dead();
    // A scene load happens between frames: the lists of the old scene can shrink now.
    compact_steps();
    std::erase_if(pending_starts_, [](const Ref<Component>& r) { return !r; });
    std::erase_if(timed_destroys_, [](const TimedDestroy& d) { return !d.object; });
}

// Closes the gaps left by deactivate_component, keeping the order and rewriting each slot: [a,
// null, c, null, e] becomes [a, c, e] with slots 0, 1 and 2. Must not run while a step loop is
// walking the lists, as items shift.
void World::compact_steps() {
    for (int s = 0; s < kStepCount; ++s) {
        StepList& list = steps_[s];
        if (!list.holes) continue;
        size_t kept = 0;
        for (Component* c : list.items)
            if (c) {
                c->step_slot_[s] = static_cast<int>(kept);
                list.items[kept++] = c;
            }
        list.items.resize(kept);
        list.holes = false;
    }
}

void World::flush_destroyed() {
    // The size is read each turn, so components that a hook destroys along the way are handled in
    // this same pass.
    for (size_t i = 0; i < destroyed_components_.size(); ++i) {
        Component* c = destroyed_components_[i].get();
        if (!c) continue;  // went with its object
        if (c->running_) {
            c->destroyed_ = false;  // let the disable step see a live component
            deactivate_component(*c);
            c->destroyed_ = true;
        }
        stop_sequences(*c);
        cancel_scheduled(*c, {});
        if (c->awoken_) c->on_destroy();
        // References must read as null before the erase below frees the component.
        c->mark_dead();
        auto& list = c->object_->components_;
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
            list.end());
    }
    destroyed_components_.clear();
    // Objects follow components, and a Ref that is already null means the object went with an
    // earlier tree.
    for (size_t i = 0; i < destroyed_objects_.size(); ++i)
        if (GameObject* o = destroyed_objects_[i].get()) destroy_now(o);
    if (!destroyed_objects_.empty()) purge_dead();
    destroyed_objects_.clear();
    compact_steps();
    // Finished sequences are erased here rather than where they end, because resume and
    // run_sequences_and_invokes hold indices into the list.
    auto dead_sequence = [](const std::unique_ptr<RunningSequence>& s) {
        return !s->handle && !s->executing;
    };
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), dead_sequence),
                     sequences_.end());
}

// --- Finding -----------------------------------------------------------------------

GameObject* World::find(std::string_view name) const {
    // A leading slash makes the name a path from the roots. Either way only an object active in
    // the hierarchy is returned.
    if (!name.empty() && name.front() == '/') {
        GameObject* o = find_path(name);
        return o && o->active_in_hierarchy() ? o : nullptr;
    }
    GameObject* found = nullptr;
    // The walk does not stop at a match; the test on found keeps the first one.
    for_each_object([&](GameObject& o) {
        if (!found && o.active_in_hierarchy_ && !o.destroyed_ && o.name_ == name) found = &o;
    });
    return found;
}

GameObject* World::find_with_tag(std::string_view tag) const {
    GameObject* found = nullptr;
    for_each_object([&](GameObject& o) {
        if (!found && o.active_in_hierarchy_ && !o.destroyed_ && o.tag_ == tag) found = &o;
    });
    return found;
}

std::vector<GameObject*> World::find_all_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for_each_object([&](GameObject& o) {
        if (o.active_in_hierarchy_ && !o.destroyed_ && o.tag_ == tag) out.push_back(&o);
    });
    return out;
}

GameObject* World::find_path(std::string_view path) const {
    std::string error;
    return resolve_path(roots_, nullptr, path, error);
}

// include_inactive concerns the object's activity, not the component's enabled_ flag. Destroyed
// objects and components are left out in both cases, and a type without is_instance matches
// nothing.
std::vector<Component*> World::find_components(const TypeInfo& type, bool include_inactive) const {
    std::vector<Component*> out;
    for_each_object([&](GameObject& o) {
        if (o.destroyed_ || (!include_inactive && !o.active_in_hierarchy_)) return;
        for (auto& c : o.components_)
            if (!c->destroyed_ && type.is_instance && type.is_instance(c.get()))
                out.push_back(c.get());
    });
    return out;
}

// Hands over the transforms changed since the last call and leaves moved_ empty. Null entries are
// squeezed out in place, which works because kept cannot overtake the read position.
std::vector<Transform*> World::take_moved() {
    std::vector<Transform*> out;
    out.swap(moved_);
    size_t kept = 0;
    for (Transform* t : out) {
        if (!t) continue;
        t->moved_slot_ = -1;
        t->refresh();  // up to date again: its next change lists it anew
        out[kept++] = t;
    }
    out.resize(kept);
    return out;
}

// --- Frame phases ------------------------------------------------------------------

void World::run_pending_starts() {
    // Starts queued by an on_start are reached in this same pass, since the size is read each
    // turn.
    for (size_t i = 0; i < pending_starts_.size(); ++i) {
        Component* c = pending_starts_[i].get();
        if (!c) continue;
        // Cleared before the tests, so a component disabled before its start loses this entry but
        // can queue again when it is next enabled.
        c->start_queued_ = false;
        if (c->started_ || !c->running_ || c->destroyed_) continue;
        // Set before the call, so switching the component off and on inside on_start does not
        // queue a second start.
        c->started_ = true;
        c->on_start();
    }
    // Components enabled later queue again; keep only those still waiting.
    pending_starts_.erase(std::remove_if(pending_starts_.begin(), pending_starts_.end(),
                                         [](const Ref<Component>& r) {
                                             Component* c = r.get();
                                             return !c || !c->start_queued_;
                                         }),
                          pending_starts_.end());
}

// Indices, not iterators: components started by a step join the list and run from the next
// frame on.
void World::run_fixed_updates() {
    // The reference is to the vector, not its storage, so items[i] stays right when a step makes
    // the list grow. Null entries are components deactivated since the last compact_steps, and
    // those not yet started are skipped.
    const std::vector<Component*>& items = steps_[kFixedStep].items;
    for (size_t i = 0, n = items.size(); i < n; ++i)
        if (Component* c = items[i]; c && c->started_) c->fixed_update();
}

void World::run_updates() {
    const std::vector<Component*>& items = steps_[kUpdateStep].items;
    for (size_t i = 0, n = items.size(); i < n; ++i)
        if (Component* c = items[i]; c && c->started_) c->update();
}

void World::run_late_updates() {
    const std::vector<Component*>& items = steps_[kLateStep].items;
    for (size_t i = 0, n = items.size(); i < n; ++i)
        if (Component* c = items[i]; c && c->started_) c->late_update();
}

// --- Sequences ---------------------------------------------------------------------

SequenceRef World::start_sequence(Component& owner, Sequence sequence) {
    if (!sequence) return {};
    if (!owner.game_object().active_in_hierarchy() || owner.destroyed_) {
        debug_log().warning("sequence of " + owner.type_name() + " on \"" +
                            owner.game_object().path() + "\" not started: its object is inactive");
        return {};
    }
    auto s = std::make_unique<RunningSequence>();
    // Ownership of the coroutine frame passes to the list entry; finish_sequence or the world's
    // destructor destroys it.
    s->handle = sequence.release();
    s->owner = Ref<Component>(&owner);
    // Shared with SequenceRef and with waiting sequences, so done can still be read after the
    // entry has been erased.
    s->state = std::make_shared<SequenceState>();
    SequenceRef ref(s->state);
    sequences_.push_back(std::move(s));
    // The body runs up to its first unmet wait before the caller gets the reference, so a sequence
    // that does not wait is already done by then.
    resume(sequences_.size() - 1);
    return ref;
}

void World::resume(size_t index) {
    // Runs the sequence until it waits for something not yet there.
    while (true) {
        RunningSequence* s = sequences_[index].get();
        if (!s->handle || s->stopped) return;
        // Clears the previous request, so a suspension that sets none is not taken for the old
        // wait.
        s->handle.promise().request = {};
        // While this is set, stop_sequences only raises stopped, because a coroutine frame must
        // not be destroyed while it is executing. The test after the resume then finishes the
        // sequence.
        s->executing = true;
        s->handle.resume();
        s = sequences_[index].get();  // the list may have grown meanwhile
        s->executing = false;
        if (s->stopped || s->handle.done()) {
            finish_sequence(*s);
            return;
        }
        take_request(*s);
        // A wait on something already done costs no frame: a child that ends in its first run lets
        // the parent go on at once.
        if (s->waiting_on && s->waiting_on->done) {
            s->waiting_on.reset();
            continue;
        }
        return;
    }
}

// Turns the request left by the coroutine into wake conditions. The earliest wake is the next
// frame, even for zero seconds; at time 10, a wait of 0.5 gives a wake_time of 10.5.
void World::take_request(RunningSequence& s) {
    WaitRequest req = std::move(s.handle.promise().request);
    const Time& t = engine_->time();
    s.waiting_on.reset();
    s.wake_frame = t.frame_count() + 1;
    s.wake_time = 0;
    switch (req.kind) {
        case WaitRequest::Kind::seconds:
            s.wake_time = t.time() + req.seconds;
            break;
        case WaitRequest::Kind::frame:
        case WaitRequest::Kind::none:
            break;
        case WaitRequest::Kind::sequence:
            s.waiting_on = req.other;
            break;
        case WaitRequest::Kind::child: {
            Component* owner = s.owner.get();
            // Takes over the child's frame, so it is destroyed on leaving this block if the owner
            // is gone and nothing starts it.
            Sequence child(Sequence::Handle::from_address(req.child.address()));
            // Starting the child may grow sequences_, but s stays valid because the entries are
            // held by pointer.
            if (owner) s.waiting_on = start_sequence(*owner, std::move(child)).state();
            // A child that could not start counts as done; otherwise the parent would have nothing
            // to wait for.
            if (!s.waiting_on) s.waiting_on = std::make_shared<SequenceState>(SequenceState{true});
            break;
        }
    }
}

// Also used for stopped sequences: done becomes true for them too, so sequences waiting on them
// carry on. The emptied entry stays in the list until flush_destroyed.
void World::finish_sequence(RunningSequence& s) {
    if (s.handle) {
        s.handle.destroy();
        s.handle = {};
    }
    s.state->done = true;
}

// Must run before the owner is marked dead, since its Ref would then read as null and match
// nothing.
void World::stop_sequences(const Component& owner) {
    for (auto& s : sequences_) {
        if (s->owner.get() != &owner || !s->handle) continue;
        s->stopped = true;
        if (!s->executing) finish_sequence(*s);
    }
}

void World::run_sequences_and_invokes() {
    const Time& t = engine_->time();
    // The count is fixed up front: a sequence started during this pass has already had its first
    // run in start_sequence.
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        RunningSequence* s = sequences_[i].get();
        if (!s->handle || s->stopped || s->executing) continue;
        Component* owner = s->owner.get();
        if (!owner || owner->destroyed_) {
            finish_sequence(*s);
            continue;
        }
        if (t.frame_count() < s->wake_frame) continue;
        // A wait on another sequence ignores wake_time. For timed waits the slack absorbs
        // rounding: a wake_time of 1.0 is met at a summed time of 0.9999995. Frame waits have
        // wake_time 0 and pass.
        if (s->waiting_on) {
            if (!s->waiting_on->done) continue;
            s->waiting_on.reset();
        } else if (t.time() + kTimeEpsilon < s->wake_time) {
            continue;
        }
        resume(i);
    }

    // Calls scheduled by a called method lie beyond m and wait for the next pass, even with no
    // delay.
    size_t m = scheduled_.size();
    for (size_t i = 0; i < m; ++i) {
        if (scheduled_[i].cancelled || t.time() + kTimeEpsilon < scheduled_[i].due) continue;
        // Marked before the call, so each entry fires at most once and is_scheduled no longer
        // counts it, while the method may schedule itself again.
        scheduled_[i].cancelled = true;
        Component* c = scheduled_[i].owner.get();
        if (!c || c->destroyed_) continue;
        std::string method = scheduled_[i].method;  // the list may grow during the call
        const MethodInfo* info = c->type_info().method(method, 0);
        if (!info) {
            debug_log().error("scheduled call: " + c->type_name() + " has no operation \"" +
                              method + "\"");
            continue;
        }
        ReadContext ctx;
        info->invoke(c->type_info().root_of(c), nullptr, ctx);
    }
    scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(),
                                    [](const ScheduledCall& s) { return s.cancelled; }),
                     scheduled_.end());

    // The destroy(o) called here only marks and queues the object, so it does not touch the list
    // being filtered.
    std::erase_if(timed_destroys_, [&](const TimedDestroy& d) {
        GameObject* o = d.object.get();
        if (!o || o->destroyed_) return true;
        if (t.time() + kTimeEpsilon < d.due) return false;
        destroy(o);
        return true;
    });
}

void World::destroy(GameObject* object, double delay) {
    if (!object || object->destroyed_) return;
    // Written as a negation so that a NaN delay, like zero or a negative one, destroys without a
    // timer.
    if (!(delay > 0)) {
        destroy(object);
        return;
    }
    timed_destroys_.push_back({Ref<GameObject>(object), engine_->time().time() + delay});
}

// Entries whose object has gone or been marked by another route linger until the next pass, so
// they are not counted.
size_t World::timed_destroy_count() const {
    size_t n = 0;
    for (const TimedDestroy& d : timed_destroys_)
        if (d.object && !d.object->destroyed_) ++n;
    return n;
}

// A negative delay counts as 0, and the call still waits for the next run_sequences_and_invokes
// pass. Scheduling the same method twice gives two calls.
void World::schedule(Component& owner, std::string method, double delay) {
    scheduled_.push_back(
        {Ref<Component>(&owner), std::move(method), engine_->time().time() + std::max(0.0, delay)});
}

// An empty method name asks whether the owner has any call waiting.
bool World::is_scheduled(const Component& owner, std::string_view method) const {
    for (const auto& s : scheduled_)
        if (!s.cancelled && s.owner.get() == &owner && (method.empty() || s.method == method))
            return true;
    return false;
}

// Only marks the entries, as run_sequences_and_invokes may be walking the list by index; that pass
// erases them at its end.
void World::cancel_scheduled(const Component& owner, std::string_view method) {
    for (auto& s : scheduled_)
        if (s.owner.get() == &owner && (method.empty() || s.method == method)) s.cancelled = true;
}

}  // namespace bw
