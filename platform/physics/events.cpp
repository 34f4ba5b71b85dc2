// Contact events: after each step the touching pairs are read from Bullet's contact
// manifolds and keyed. A key not tracked yet gives enter/begin, a tracked key seen again
// stays, a tracked key not seen exits/ends. Removing or disabling a body (or a trigger
// shape) ends its pairs at once. Keys are built from slot indices and the events of a step go
// out in key order, so the order does not depend on the order Bullet keeps its manifolds in.
//
// The cost follows what changes: tracked pairs are found by key (no sort of every pair per
// step), a manifold between two objects Bullet left untouched this step (both asleep or
// static) only marks its pair as still there, and only the step's new, lost and staying
// trigger pairs are put in order.
#include <algorithm>

#include "platform/physics/physics_world_impl.h"

namespace bw {

namespace {

// A contact point counts as touching within this distance (m); Bullet keeps points a
// little apart for a while before dropping them.
constexpr float kTouchDistance = 0.005f;

constexpr uint64_t kTriggerKey = 1ull << 63;

ContactEventType phase_type(bool trigger, int phase) {
    if (trigger)
        return phase < 0   ? ContactEventType::TriggerEnter
               : phase > 0 ? ContactEventType::TriggerExit
                           : ContactEventType::TriggerStay;
    return phase < 0   ? ContactEventType::CollisionBegin
           : phase > 0 ? ContactEventType::CollisionEnd
                       : ContactEventType::CollisionStay;
}

}  // namespace

uint32_t PhysicsWorld::Impl::add_pair(uint64_t key, const ContactEvent& e) {
    uint32_t index;
    if (!free_pairs.empty()) {
        index = free_pairs.back();
        free_pairs.pop_back();
    } else {
        index = static_cast<uint32_t>(pairs.size());
        pairs.emplace_back();
    }
    TrackedPair& p = pairs[index];
    p.key = key;
    p.event = e;
    p.alive = true;
    p.created = p.seen = step_stamp;
    for (int side = 0; side < 2; ++side) {
        auto& refs = bodies[side ? e.other.index : e.body.index].pair_refs;
        p.ref[side] = static_cast<uint32_t>(refs.size());
        refs.push_back(index);
    }
    pair_of[key] = index;
    return index;
}

void PhysicsWorld::Impl::release_pair(uint32_t index) {
    TrackedPair& p = pairs[index];
    if (!p.alive) return;
    p.alive = false;
    // Out of both sides' lists by swapping with their last entries (a ground under
    // thousands of bodies has thousands of pairs).
    for (int side = 0; side < 2; ++side) {
        const uint32_t body = side ? p.event.other.index : p.event.body.index;
        auto& refs = bodies[body].pair_refs;
        const uint32_t at = p.ref[side];
        const uint32_t moved = refs.back();
        refs[at] = moved;
        TrackedPair& m = pairs[moved];
        m.ref[m.event.body.index == body ? 0 : 1] = at;
        refs.pop_back();
    }
    if (p.trigger()) std::erase(trigger_order, index);
    pair_of.erase(p.key);
    free_pairs.push_back(index);
}

void PhysicsWorld::Impl::collect_events() {
    ++step_stamp;
    new_triggers.clear();
    step_events.clear();  // collision pairs with an event this step
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0->getUserIndex() < 0 || o1->getUserIndex() < 0) continue;
        auto b0 = static_cast<uint32_t>(o0->getUserIndex());
        auto b1 = static_cast<uint32_t>(o1->getUserIndex());
        int t0 = o0->getUserIndex2(), t1 = o1->getUserIndex2();
        if (t0 >= 0 && t1 >= 0) continue;
        const bool trigger = t0 >= 0 || t1 >= 0;
        if (!trigger && b0 < active_before.size() && b1 < active_before.size() &&
            !active_before[b0] && !active_before[b1]) {
            // Bullet did not look at this pair in the step (neither side was awake): it
            // touches as it did before.
            uint64_t key = b0 < b1 ? (uint64_t(b0) << 32) | b1 : (uint64_t(b1) << 32) | b0;
            if (auto it = pair_of.find(key); it != pair_of.end())
                pairs[it->second].seen = step_stamp;
            continue;
        }
        const int points = m->getNumContacts();
        int best = -1;
        for (int j = 0; j < points; ++j) {
            float d = m->getContactPoint(j).getDistance();
            if (d <= kTouchDistance && (best < 0 || d < m->getContactPoint(best).getDistance()))
                best = j;
        }
        if (best < 0) continue;
        const btManifoldPoint& pt = m->getContactPoint(best);

        // The touching child of a body's compound; a lone shape reports -1.
        auto solid_of = [&](uint32_t body_slot, int child) -> ShapeId {
            const BodySlot& b = bodies[body_slot];
            if (b.solids.empty()) return {};
            auto c = static_cast<size_t>(child);
            uint32_t s = child >= 0 && c < b.solids.size() ? b.solids[c] : b.solids[0];
            return shape_id(s);
        };

        uint64_t key;
        ContactEvent e;
        if (trigger) {
            bool first = t0 >= 0;
            uint32_t trig = static_cast<uint32_t>(first ? t0 : t1);
            uint32_t tb = first ? b0 : b1, ob = first ? b1 : b0;
            key = kTriggerKey | (uint64_t(trig) << 32) | ob;
            e.type = ContactEventType::TriggerStay;
            e.body = body_id(tb);
            e.shape = shape_id(trig);
            e.other = body_id(ob);
            e.other_shape = solid_of(ob, first ? pt.m_index1 : pt.m_index0);
        } else {
            // body = the lower slot; Bullet's normal points from body1 towards body0.
            bool first = b0 < b1;
            uint32_t a = first ? b0 : b1, b = first ? b1 : b0;
            key = (uint64_t(a) << 32) | b;
            e.type = ContactEventType::CollisionStay;
            e.body = body_id(a);
            e.other = body_id(b);
            e.shape = solid_of(a, first ? pt.m_index0 : pt.m_index1);
            e.other_shape = solid_of(b, first ? pt.m_index1 : pt.m_index0);
            btVector3 at = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            e.point = from_bt(at);
            e.normal = from_bt(first ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
            auto velocity = [&](uint32_t slot) {
                const btVector3* v = &velocity_before[2 * slot];
                return v[0] + v[1].cross(at - bodies[slot].rb->getCenterOfMassPosition());
            };
            e.relative_velocity = from_bt(velocity(a) - velocity(b));
        }
        e.body_user_data = bodies[e.body.index].user_data;
        e.other_user_data = bodies[e.other.index].user_data;
        if (const ShapeSlot* s = shape(e.shape)) e.shape_user_data = s->def.user_data;
        if (const ShapeSlot* s = shape(e.other_shape)) e.other_shape_user_data = s->def.user_data;

        auto it = pair_of.find(key);
        if (it == pair_of.end()) {
            uint32_t index = add_pair(key, e);
            if (trigger)
                new_triggers.push_back(index);
            else
                step_events.push_back(index);
            continue;
        }
        // A compound gives one manifold per touching child: the first of each key counts.
        TrackedPair& p = pairs[it->second];
        if (p.seen == step_stamp) continue;
        p.seen = step_stamp;
        p.event = e;
    }

    // Collision pairs: the lost ones end, and with stay reports every other one stays.
    // Their keys all come before the trigger keys.
    for (uint32_t i = 0; i < pairs.size(); ++i) {
        const TrackedPair& p = pairs[i];
        if (!p.alive || p.trigger() || p.created == step_stamp) continue;
        if (p.seen != step_stamp || report_collision_stay) step_events.push_back(i);
    }
    std::sort(step_events.begin(), step_events.end(),
              [&](uint32_t a, uint32_t b) { return pairs[a].key < pairs[b].key; });
    auto emit = [&](const TrackedPair& p, int phase) {
        ContactEvent out = p.event;
        out.type = phase_type(p.trigger(), phase);
        events.push_back(out);
    };
    for (uint32_t i : step_events) {
        const TrackedPair& p = pairs[i];
        emit(p, p.created == step_stamp ? -1 : p.seen == step_stamp ? 0 : 1);
    }
    for (uint32_t i : step_events)
        if (pairs[i].seen != step_stamp) release_pair(i);

    // Trigger pairs, kept in key order: the new ones join it, then each enters, stays or exits.
    if (!new_triggers.empty()) {
        auto by_key = [&](uint32_t a, uint32_t b) { return pairs[a].key < pairs[b].key; };
        std::sort(new_triggers.begin(), new_triggers.end(), by_key);
        size_t old_size = trigger_order.size();
        trigger_order.insert(trigger_order.end(), new_triggers.begin(), new_triggers.end());
        std::inplace_merge(trigger_order.begin(),
                           trigger_order.begin() + static_cast<std::ptrdiff_t>(old_size),
                           trigger_order.end(), by_key);
    }
    bool lost = false;
    for (uint32_t i : trigger_order) {
        const TrackedPair& p = pairs[i];
        emit(p, p.created == step_stamp ? -1 : p.seen == step_stamp ? 0 : 1);
        lost = lost || p.seen != step_stamp;
    }
    if (lost) {
        std::vector<uint32_t> gone;
        for (uint32_t i : trigger_order)
            if (pairs[i].seen != step_stamp) gone.push_back(i);
        for (uint32_t i : gone)
            release_pair(i);
    }
}

void PhysicsWorld::Impl::end_pairs(std::vector<uint32_t> list) {
    // In key order, as a step reports them.
    std::sort(list.begin(), list.end(),
              [&](uint32_t a, uint32_t b) { return pairs[a].key < pairs[b].key; });
    for (uint32_t i : list) {
        ContactEvent e = pairs[i].event;
        e.type =
            pairs[i].trigger() ? ContactEventType::TriggerExit : ContactEventType::CollisionEnd;
        events.push_back(e);
        release_pair(i);
    }
}

void PhysicsWorld::Impl::end_pairs_of_body(uint32_t slot) {
    if (slot < bodies.size()) end_pairs(bodies[slot].pair_refs);
}

void PhysicsWorld::Impl::end_pairs_of_shape(uint32_t slot) {
    if (slot >= shapes.size()) return;
    std::vector<uint32_t> list;
    for (uint32_t i : bodies[shapes[slot].body].pair_refs)
        if (pairs[i].trigger() && pairs[i].event.shape.index == slot) list.push_back(i);
    end_pairs(std::move(list));
}

void PhysicsWorld::Impl::refilter_pairs() {
    struct Remover : btOverlapCallback {
        btOverlapFilterCallback* filter = nullptr;
        bool processOverlap(btBroadphasePair& pair) override {
            return !filter->needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
        }
    } remover;
    remover.filter = filter.get();
    broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&remover, &dispatcher);
}

}  // namespace bw
