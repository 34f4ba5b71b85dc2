#include "platform/physics/physics_system.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace bw {

Physics::~Physics() = default;

Physics& Physics::of(Engine& engine) {
    if (Physics* p = engine.find<Physics>()) return *p;
    return engine.add(std::make_unique<Physics>(engine));
}

uint64_t Physics::add(Collider* c) {
    uint64_t id = next_id_++;
    colliders_[id] = Ref<Collider>(c);
    return id;
}

uint64_t Physics::add(Rigidbody* rb) {
    uint64_t id = next_id_++;
    bodies_[id] = Ref<Rigidbody>(rb);
    return id;
}

void Physics::remove(uint64_t id) {
    // Events of the dispatch in progress may still name it.
    if (dispatching_) {
        removed_ids_.push_back(id);
        return;
    }
    // A collider's id is never a body's: one lookup where the first finds it (an unload
    // removes every id, each lookup a cache miss in a large table).
    if (colliders_.erase(id) == 0) bodies_.erase(id);
}

void Physics::bind(Rigidbody& rb) {
    const uint32_t index = rb.body().index;
    if (body_at_.size() <= index) body_at_.resize(index + 1, nullptr);
    body_at_[index] = &rb;
}

void Physics::unbind(Rigidbody& rb) {
    const uint32_t index = rb.body().index;
    if (index < body_at_.size() && body_at_[index] == &rb) body_at_[index] = nullptr;
    set_driving(rb, false);
}

void Physics::review(Rigidbody& rb, bool& listed) {
    if (listed) return;
    listed = true;
    review_.emplace_back(&rb);
}

void Physics::set_driving(Rigidbody& rb, bool driving) {
    auto it = std::find(driving_.begin(), driving_.end(), &rb);
    if (driving && it == driving_.end()) driving_.push_back(&rb);
    if (!driving && it != driving_.end()) driving_.erase(it);
}

Collider* Physics::collider(uint64_t id) const {
    auto it = colliders_.find(id);
    return it == colliders_.end() ? nullptr : it->second.get();
}

Rigidbody* Physics::rigidbody(uint64_t id) const {
    auto it = bodies_.find(id);
    return it == bodies_.end() ? nullptr : it->second.get();
}

void Physics::shape_removed(uint64_t id) {
    removed_shapes_.push_back(id);
}

void Physics::fixed_step(float dt) {
    // Settings written and wheels changed since the last step.
    std::vector<Ref<Rigidbody>> review;
    review.swap(review_);
    for (const Ref<Rigidbody>& ref : review)
        if (Rigidbody* rb = ref.get()) rb->settings_step();
    // Bodies, static colliders and colliders on the children of bodies take the poses code
    // gave their objects: only those whose objects moved are told.
    for (Transform* t : engine_.world().take_moved())
        for (PoseWatcher* w = t->watchers(); w;) {
            PoseWatcher* next = w->next_watcher();
            w->pose_changed();
            w = next;
        }
    // Indices: a body's wheels may be rebuilt meanwhile.
    for (size_t i = 0; i < driving_.size(); ++i)
        driving_[i]->wheels_before_step();
    world_.step(dt);
    for (BodyId id : world_.simulated_bodies())
        if (id.index < body_at_.size())
            if (Rigidbody* rb = body_at_[id.index]; rb && rb->body() == id) rb->after_step();
    for (size_t i = 0; i < driving_.size(); ++i)
        driving_[i]->wheels_after_step();
    dispatch_events();
}

void Physics::dispatch_events() {
    // A callback that removes a collider comes back here: its exits follow in this loop.
    if (dispatching_) return;
    dispatching_ = true;
    while (true) {
        std::vector<ContactEvent> events = world_.take_events();
        if (!events.empty()) {
            for (const auto& e : events)
                dispatch(e);
            continue;
        }
        if (removed_shapes_.empty()) break;
        std::vector<uint64_t> removed = std::move(removed_shapes_);
        removed_shapes_.clear();
        for (uint64_t id : removed)
            end_overlaps_of(id);
    }
    dispatching_ = false;
    std::vector<uint64_t> ids = std::move(removed_ids_);
    removed_ids_.clear();
    for (uint64_t id : ids)
        remove(id);
}

namespace {

void call(ContactKind kind, GameObject& target, Collider& other, const Collision* collision) {
    // The list may change during the calls; hold the components by reference.
    std::vector<Ref<Component>> list;
    for (const auto& c : target.components())
        list.emplace_back(c.get());
    for (auto& ref : list) {
        Component* c = ref.get();
        if (!c || c->is_destroyed()) continue;
        switch (kind) {
            case ContactKind::trigger_enter:
                c->on_trigger_enter(other);
                break;
            case ContactKind::trigger_stay:
                c->on_trigger_stay(other);
                break;
            case ContactKind::trigger_exit:
                c->on_trigger_exit(other);
                break;
            case ContactKind::collision_enter:
                if (collision) c->on_collision_enter(*collision);
                break;
        }
    }
}

/// The objects whose components hear about a contact of `c`: its own, then its rigid
/// body's when that sits on another object.
std::vector<Ref<GameObject>> receivers_of(const Collider& c) {
    std::vector<Ref<GameObject>> out{Ref<GameObject>(&c.game_object())};
    if (Rigidbody* rb = c.attached_rigidbody(); rb && &rb->game_object() != &c.game_object())
        out.emplace_back(&rb->game_object());
    return out;
}

void call_all(ContactKind kind, const std::vector<Ref<GameObject>>& targets, Ref<Collider>& other,
              const Collision* collision) {
    for (const auto& t : targets) {
        if (!other) return;
        if (GameObject* o = t.get()) call(kind, *o, *other, collision);
    }
}

// Ordered by slot first: the order of overlaps (and of their exits) is then that of the
// bodies' slots, whatever generation a slot is at.
uint64_t body_key(BodyId b) {
    return (uint64_t(b.index) << 32) | b.generation;
}

}  // namespace

void Physics::deliver(ContactKind kind, GameObject& target, Collider& other,
                      const Collision* collision) {
    Ref<Collider> ref(&other);
    std::vector<Ref<GameObject>> targets{Ref<GameObject>(&target)};
    for (Collider* c : target.get_components<Collider>()) {
        Rigidbody* rb = c->attached_rigidbody();
        if (!rb) continue;
        if (&rb->game_object() != &target) targets.emplace_back(&rb->game_object());
        break;
    }
    call_all(kind, targets, ref, collision);
}

void Physics::dispatch(const ContactEvent& e) {
    switch (e.type) {
        case ContactEventType::TriggerEnter:
            dispatch_trigger(ContactKind::trigger_enter, e);
            return;
        case ContactEventType::TriggerStay:
            dispatch_trigger(ContactKind::trigger_stay, e);
            return;
        case ContactEventType::TriggerExit:
            dispatch_trigger(ContactKind::trigger_exit, e);
            return;
        case ContactEventType::CollisionBegin:
            break;
        default:
            return;
    }
    Ref<Collider> a(collider(e.shape_user_data));
    Ref<Collider> b(collider(e.other_shape_user_data));
    if (!a || !b) return;
    Collision for_a{b.get(),  b->attached_rigidbody(), &b->game_object(), e.point,
                    e.normal, e.relative_velocity};
    Collision for_b{a.get(),   a->attached_rigidbody(), &a->game_object(), e.point,
                    -e.normal, -e.relative_velocity};
    std::vector<Ref<GameObject>> side_a = receivers_of(*a), side_b = receivers_of(*b);
    call_all(ContactKind::collision_enter, side_a, b, &for_a);
    call_all(ContactKind::collision_enter, side_b, a, &for_b);
}

void Physics::dispatch_trigger(ContactKind kind, const ContactEvent& e) {
    OverlapKey key{e.shape_user_data, body_key(e.other)};
    auto it = overlaps_.find(key);
    if (kind == ContactKind::trigger_exit) {
        if (it != overlaps_.end()) end_overlap(it);
        return;
    }
    if (it != overlaps_.end()) {
        // Stay with the collider that entered, while it lives; else the pair ends.
        Overlap& o = it->second;
        if (!o.trigger || !o.other) {
            end_overlap(it);
            return;
        }
        if (kind != ContactKind::trigger_stay) return;
        Ref<Collider> trigger = o.trigger, other = o.other;
        call_all(ContactKind::trigger_stay, receivers_of(*trigger), other, nullptr);
        if (trigger && other)
            call_all(ContactKind::trigger_stay, receivers_of(*other), trigger, nullptr);
        return;
    }
    // A new overlap (or one whose collider went away and another of the body touches now).
    Ref<Collider> trigger(collider(e.shape_user_data));
    Ref<Collider> other(collider(e.other_shape_user_data));
    if (!trigger || !other) return;
    Overlap& o = overlaps_[key];
    o.trigger = trigger;
    o.other = other;
    o.trigger_side = receivers_of(*trigger);
    o.other_side = receivers_of(*other);
    std::vector<Ref<GameObject>> trigger_side = o.trigger_side, other_side = o.other_side;
    call_all(ContactKind::trigger_enter, trigger_side, other, nullptr);
    call_all(ContactKind::trigger_enter, other_side, trigger, nullptr);
}

void Physics::end_overlaps_of(uint64_t collider_id) {
    std::vector<OverlapKey> keys;
    for (const auto& [key, o] : overlaps_)
        if (key.first == collider_id || !o.trigger || !o.other ||
            o.other->physics_id() == collider_id)
            keys.push_back(key);
    // A callback may end other overlaps (or start new ones) on the way.
    for (const OverlapKey& key : keys)
        if (auto it = overlaps_.find(key); it != overlaps_.end()) end_overlap(it);
}

void Physics::end_overlap(std::map<OverlapKey, Overlap>::iterator it) {
    Overlap o = std::move(it->second);
    overlaps_.erase(it);
    call_all(ContactKind::trigger_exit, o.trigger_side, o.other, nullptr);
    call_all(ContactKind::trigger_exit, o.other_side, o.trigger, nullptr);
}

namespace {
std::optional<RaycastHit> to_hit(const Physics& p, const std::optional<RayHit>& h) {
    if (!h) return std::nullopt;
    RaycastHit r;
    r.point = h->point;
    r.normal = h->normal;
    r.distance = h->distance;
    r.collider = p.collider(h->shape_user_data);
    r.rigidbody = p.rigidbody(h->body_user_data);
    if (!r.collider) return std::nullopt;
    return r;
}
}  // namespace

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float max_distance,
                                           uint32_t mask) const {
    return to_hit(*this, world_.ray_cast(origin, direction, max_distance, mask, false));
}

std::optional<RaycastHit> Physics::linecast(Vec3 from, Vec3 to, uint32_t mask) const {
    return to_hit(*this, world_.line_cast(from, to, mask, false));
}

void Physics::add_explosion_force(float force, Vec3 center, float radius, float upwards) {
    world_.add_explosion_force(center, radius, force, upwards);
}

}  // namespace bw
