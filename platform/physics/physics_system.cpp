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
    collider_order_.push_back(id);
    return id;
}

uint64_t Physics::add(Rigidbody* rb) {
    uint64_t id = next_id_++;
    bodies_[id] = Ref<Rigidbody>(rb);
    body_order_.push_back(id);
    return id;
}

void Physics::remove(uint64_t id) {
    if (colliders_.erase(id)) std::erase(collider_order_, id);
    if (bodies_.erase(id)) std::erase(body_order_, id);
}

Collider* Physics::collider(uint64_t id) const {
    auto it = colliders_.find(id);
    return it == colliders_.end() ? nullptr : it->second.get();
}

Rigidbody* Physics::rigidbody(uint64_t id) const {
    auto it = bodies_.find(id);
    return it == bodies_.end() ? nullptr : it->second.get();
}

void Physics::fixed_step(float dt) {
    // Bodies and static colliders take the poses code gave their objects.
    std::vector<uint64_t> order = body_order_;
    for (uint64_t id : order)
        if (Rigidbody* rb = rigidbody(id)) rb->before_step(*this);
    order = collider_order_;
    for (uint64_t id : order)
        if (Collider* c = collider(id); c && !c->attached_rigidbody()) c->follow_object(*this);
    world_.step(dt);
    order = body_order_;
    for (uint64_t id : order)
        if (Rigidbody* rb = rigidbody(id)) rb->after_step(*this);
    dispatch_events();
}

void Physics::dispatch_events() {
    if (dispatching_) return;  // a callback removed a collider: its exits follow in this loop
    dispatching_ = true;
    while (true) {
        std::vector<ContactEvent> events = world_.take_events();
        if (events.empty()) break;
        for (const auto& e : events) dispatch(e);
    }
    dispatching_ = false;
}

namespace {

void call(ContactKind kind, GameObject& target, Collider& other, const Collision* collision) {
    // The list may change during the calls; hold the components by reference.
    std::vector<Ref<Component>> list;
    for (const auto& c : target.components()) list.emplace_back(c.get());
    for (auto& ref : list) {
        Component* c = ref.get();
        if (!c || c->is_destroyed()) continue;
        switch (kind) {
            case ContactKind::trigger_enter: c->on_trigger_enter(other); break;
            case ContactKind::trigger_stay: c->on_trigger_stay(other); break;
            case ContactKind::trigger_exit: c->on_trigger_exit(other); break;
            case ContactKind::collision_enter:
                if (collision) c->on_collision_enter(*collision);
                break;
        }
    }
}

}  // namespace

void Physics::deliver(ContactKind kind, GameObject& target, Collider& other,
                      const Collision* collision) {
    call(kind, target, other, collision);
}

void Physics::dispatch(const ContactEvent& e) {
    Ref<Collider> a(collider(e.shape_user_data));
    Ref<Collider> b(collider(e.other_shape_user_data));
    if (!a || !b) return;
    auto both_objects = [](Collider& c, auto&& fn) {
        fn(c.game_object());
        if (Rigidbody* rb = c.attached_rigidbody(); rb && &rb->game_object() != &c.game_object())
            fn(rb->game_object());
    };
    ContactKind kind;
    switch (e.type) {
        case ContactEventType::TriggerEnter: kind = ContactKind::trigger_enter; break;
        case ContactEventType::TriggerStay: kind = ContactKind::trigger_stay; break;
        case ContactEventType::TriggerExit: kind = ContactKind::trigger_exit; break;
        case ContactEventType::CollisionBegin: kind = ContactKind::collision_enter; break;
        default: return;
    }
    if (kind == ContactKind::collision_enter) {
        Collision for_a{b.get(), b->attached_rigidbody(), &b->game_object(), e.point, e.normal,
                        e.relative_velocity};
        Collision for_b{a.get(), a->attached_rigidbody(), &a->game_object(), e.point, -e.normal,
                        -e.relative_velocity};
        both_objects(*a, [&](GameObject& o) { call(kind, o, *b, &for_a); });
        if (a && b) both_objects(*b, [&](GameObject& o) { call(kind, o, *a, &for_b); });
        return;
    }
    both_objects(*a, [&](GameObject& o) {
        if (b) call(kind, o, *b, nullptr);
    });
    if (a && b) both_objects(*b, [&](GameObject& o) { call(kind, o, *a, nullptr); });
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
