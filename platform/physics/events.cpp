// Contact events: after each step the touching pairs are read from Bullet's contact
// manifolds and keyed. A key not tracked yet gives enter/begin, a tracked key seen again
// stays, a tracked key not seen exits/ends. Removing or disabling a body (or a trigger
// shape) ends its pairs at once. Keys are built from slot indices and the events of a step go
// out in key order, so the order does not depend on the order Bullet keeps its manifolds in.
//
// The cost follows what changes: only the manifolds of the bodies awake as the step began
// (Bullet looked at no other) and of triggers are read, tracked pairs are found by key (no
// sort of every pair per step), and only the step's new, lost and staying trigger pairs are
// put in order.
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
    pair_of.erase(p.key);
    // A trigger pair leaves trigger_order in one sweep with every other released since (a
    // body leaving a trigger crowded with others, or a scene's unload, would otherwise search
    // it once each); its index is handed out again only after that sweep.
    if (p.trigger())
        released_triggers.push_back(index);
    else
        free_pairs.push_back(index);
}

void PhysicsWorld::Impl::sweep_triggers() {
    if (released_triggers.empty()) return;
    std::erase_if(trigger_order, [&](uint32_t i) { return !pairs[i].alive; });
    free_pairs.insert(free_pairs.end(), released_triggers.begin(), released_triggers.end());
    released_triggers.clear();
}

void PhysicsWorld::Impl::manifold_made(btPersistentManifold* m) {
    if (closing) return;
    const btCollisionObject* o[2] = {m->getBody0(), m->getBody1()};
    if (o[0]->getUserIndex() < 0 || o[1]->getUserIndex() < 0) return;  // a query's probe
    ManifoldPlace place;
    for (int side = 0; side < 2; ++side)
        place.slot[side] = static_cast<uint32_t>(o[side]->getUserIndex());
    if (o[0]->getUserIndex2() >= 0 || o[1]->getUserIndex2() >= 0) {
        place.trigger_at = static_cast<int>(trigger_manifolds.size());
        trigger_manifolds.push_back(m);
    } else {
        for (int side = 0; side < 2; ++side) {
            BodySlot& b = bodies[place.slot[side]];
            if (!b.moving()) continue;  // a static side is never awake
            place.at[side] = static_cast<int>(b.manifolds.size());
            b.manifolds.push_back(m);
        }
    }
    manifold_places[m] = place;
}

void PhysicsWorld::Impl::manifold_released(btPersistentManifold* m) {
    if (closing || releasing_all) return;
    auto it = manifold_places.find(m);
    if (it == manifold_places.end()) return;
    const ManifoldPlace place = it->second;
    manifold_places.erase(it);
    if (place.trigger_at < 0) {
        // The pair may have ended with it while both sides slept: the next step looks.
        const uint32_t a = std::min(place.slot[0], place.slot[1]);
        const uint32_t b = std::max(place.slot[0], place.slot[1]);
        const uint64_t key = (uint64_t(a) << 32) | b;
        if (pair_of.count(key)) recheck.push_back(key);
    }
    // Out of each list by moving its last entry into the gap.
    auto take_out = [&](std::vector<btPersistentManifold*>& list, int at, auto&& fix) {
        auto i = static_cast<size_t>(at);
        btPersistentManifold* last = list.back();
        list[i] = last;
        list.pop_back();
        if (last != m) fix(manifold_places.at(last), at);
    };
    if (place.trigger_at >= 0)
        take_out(trigger_manifolds, place.trigger_at,
                 [](ManifoldPlace& p, int at) { p.trigger_at = at; });
    for (int side = 0; side < 2; ++side) {
        if (place.at[side] < 0) continue;
        const uint32_t slot = place.slot[side];
        take_out(bodies[slot].manifolds, place.at[side], [slot](ManifoldPlace& p, int at) {
            p.at[p.slot[0] == slot && p.at[0] >= 0 ? 0 : 1] = at;
        });
    }
}

// --- events ---

void PhysicsWorld::Impl::examine(const btPersistentManifold* m) {
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (o0->getUserIndex() < 0 || o1->getUserIndex() < 0) return;
    auto b0 = static_cast<uint32_t>(o0->getUserIndex());
    auto b1 = static_cast<uint32_t>(o1->getUserIndex());
    int t0 = o0->getUserIndex2(), t1 = o1->getUserIndex2();
    if (t0 >= 0 && t1 >= 0) return;
    const bool trigger = t0 >= 0 || t1 >= 0;
    const int points = m->getNumContacts();
    int best = -1;
    for (int j = 0; j < points; ++j) {
        float d = m->getContactPoint(j).getDistance();
        if (d <= kTouchDistance && (best < 0 || d < m->getContactPoint(best).getDistance()))
            best = j;
    }
    if (best < 0) return;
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
        // A body asleep as the step began (or static) stood still.
        auto velocity = [&](uint32_t slot) {
            if (bodies[slot].active_step != step_stamp) return btVector3(0, 0, 0);
            const btVector3* v = &velocity_before[2 * slot];
            return v[0] + v[1].cross(at - bodies[slot].rb->getCenterOfMassPosition());
        };
        e.relative_velocity = from_bt(velocity(a) - velocity(b));
    }
    e.body_user_data = bodies[e.body.index].user_data;
    e.other_user_data = bodies[e.other.index].user_data;
    if (const ShapeSlot* s = shape(e.shape)) e.shape_user_data = s->def.user_data;
    if (const ShapeSlot* s = shape(e.other_shape)) e.other_shape_user_data = s->def.user_data;

    // A compound gives one manifold per touching child: the one first in Bullet's list of
    // manifolds gives the event.
    const int order = m->m_index1a;
    auto it = pair_of.find(key);
    if (it == pair_of.end()) {
        uint32_t index = add_pair(key, e);
        pairs[index].order = order;
        if (trigger)
            new_triggers.push_back(index);
        else
            step_events.push_back(index);
        return;
    }
    TrackedPair& p = pairs[it->second];
    if (p.seen == step_stamp && p.order < order) return;
    p.seen = step_stamp;
    p.order = order;
    p.event = e;
}

void PhysicsWorld::Impl::collect_events() {
    new_triggers.clear();
    step_events.clear();  // collision pairs with an event this step
    // The manifolds Bullet looked at in the step: those of the bodies awake as it began
    // (a manifold of two such bodies from the lower one's list) and those of triggers. Pairs
    // of bodies that slept through the step (or static ones) touch as they did.
    for (uint32_t slot : active)
        for (const btPersistentManifold* m : bodies[slot].manifolds) {
            auto s0 = static_cast<uint32_t>(m->getBody0()->getUserIndex());
            auto s1 = static_cast<uint32_t>(m->getBody1()->getUserIndex());
            uint32_t other = s0 == slot ? s1 : s0;
            if (other < slot && bodies[other].active_step == step_stamp) continue;
            examine(m);
        }
    for (const btPersistentManifold* m : trigger_manifolds)
        examine(m);
    // Pairs that lost a manifold since the last step while both sides slept (a shape of one
    // changed, their layers stopped colliding): what is left of them is read.
    for (uint64_t key : recheck) {
        auto it = pair_of.find(key);
        if (it == pair_of.end()) continue;
        TrackedPair& p = pairs[it->second];
        const uint32_t a = p.event.body.index, b = p.event.other.index;
        if (bodies[a].active_step == step_stamp || bodies[b].active_step == step_stamp ||
            p.seen == step_stamp)
            continue;
        const uint32_t side = bodies[a].moving() ? a : b, other = side == a ? b : a;
        for (const btPersistentManifold* m : bodies[side].manifolds)
            if (static_cast<uint32_t>(m->getBody0()->getUserIndex()) == other ||
                static_cast<uint32_t>(m->getBody1()->getUserIndex()) == other)
                examine(m);
        if (p.seen != step_stamp && p.listed != step_stamp) {
            p.listed = step_stamp;
            step_events.push_back(it->second);
        }
    }
    recheck.clear();

    // Collision pairs: the lost ones end, and with stay reports every other one stays.
    // Their keys all come before the trigger keys.
    for (uint32_t slot : active)
        for (uint32_t i : bodies[slot].pair_refs) {
            TrackedPair& p = pairs[i];
            if (p.trigger() || p.created == step_stamp || p.listed == step_stamp) continue;
            if (p.seen != step_stamp || report_collision_stay) {
                p.listed = step_stamp;
                step_events.push_back(i);
            }
        }
    if (report_collision_stay)
        for (uint32_t i = 0; i < pairs.size(); ++i) {
            TrackedPair& p = pairs[i];
            if (!p.alive || p.trigger() || p.created == step_stamp || p.listed == step_stamp)
                continue;
            p.seen = step_stamp;  // not looked at: it stays
            step_events.push_back(i);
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
    sweep_triggers();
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
        sweep_triggers();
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
