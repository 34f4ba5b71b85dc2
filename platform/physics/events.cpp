// Contact events: after each step the touching pairs are read from Bullet's contact
// manifolds, keyed, sorted and compared with the previous step's pairs. New keys give
// enter/begin, kept keys stay, lost keys exit/end. Removing or disabling a body (or a
// trigger shape) ends its pairs at once. Keys are built from slot indices, so the order of
// events does not depend on the order Bullet keeps its manifolds in.
#include <algorithm>

#include "platform/physics/physics_world_impl.h"

namespace bw {

namespace {

// A contact point counts as touching within this distance (m); Bullet keeps points a
// little apart for a while before dropping them.
constexpr float kTouchDistance = 0.005f;

constexpr uint64_t kTriggerKey = 1ull << 63;

bool is_trigger_event(const ContactEvent& e) {
    return e.type == ContactEventType::TriggerEnter || e.type == ContactEventType::TriggerStay ||
           e.type == ContactEventType::TriggerExit;
}

}  // namespace

void PhysicsWorld::Impl::collect_events() {
    scratch.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        int best = -1;
        for (int j = 0; j < points; ++j) {
            float d = m->getContactPoint(j).getDistance();
            if (d <= kTouchDistance && (best < 0 || d < m->getContactPoint(best).getDistance()))
                best = j;
        }
        if (best < 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0->getUserIndex() < 0 || o1->getUserIndex() < 0) continue;
        const btManifoldPoint& pt = m->getContactPoint(best);
        auto b0 = static_cast<uint32_t>(o0->getUserIndex());
        auto b1 = static_cast<uint32_t>(o1->getUserIndex());
        int t0 = o0->getUserIndex2(), t1 = o1->getUserIndex2();
        if (t0 >= 0 && t1 >= 0) continue;

        // The touching child of a body's compound; a lone shape reports -1.
        auto solid_of = [&](uint32_t body_slot, int child) -> ShapeId {
            const BodySlot& b = bodies[body_slot];
            if (b.solids.empty()) return {};
            auto c = static_cast<size_t>(child);
            uint32_t s = child >= 0 && c < b.solids.size() ? b.solids[c] : b.solids[0];
            return shape_id(s);
        };

        TrackedPair p;
        ContactEvent& e = p.event;
        if (t0 >= 0 || t1 >= 0) {
            bool first = t0 >= 0;
            uint32_t trig = static_cast<uint32_t>(first ? t0 : t1);
            uint32_t tb = first ? b0 : b1, ob = first ? b1 : b0;
            p.key = kTriggerKey | (uint64_t(trig) << 32) | ob;
            e.type = ContactEventType::TriggerStay;
            e.body = body_id(tb);
            e.shape = shape_id(trig);
            e.other = body_id(ob);
            e.other_shape = solid_of(ob, first ? pt.m_index1 : pt.m_index0);
        } else {
            // body = the lower slot; Bullet's normal points from body1 towards body0.
            bool first = b0 < b1;
            uint32_t a = first ? b0 : b1, b = first ? b1 : b0;
            p.key = (uint64_t(a) << 32) | b;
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
        scratch.push_back(p);
    }

    // A compound gives one manifold per touching child: keep the first of each key.
    std::stable_sort(scratch.begin(), scratch.end(),
                     [](const TrackedPair& a, const TrackedPair& b) { return a.key < b.key; });
    scratch.erase(
        std::unique(scratch.begin(), scratch.end(),
                    [](const TrackedPair& a, const TrackedPair& b) { return a.key == b.key; }),
        scratch.end());

    auto emit = [&](const ContactEvent& e, bool trigger, int phase) {
        ContactEvent out = e;
        if (trigger)
            out.type = phase < 0   ? ContactEventType::TriggerEnter
                       : phase > 0 ? ContactEventType::TriggerExit
                                   : ContactEventType::TriggerStay;
        else
            out.type = phase < 0   ? ContactEventType::CollisionBegin
                       : phase > 0 ? ContactEventType::CollisionEnd
                                   : ContactEventType::CollisionStay;
        events.push_back(out);
    };
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < scratch.size()) {
        if (j == scratch.size() || (i < pairs.size() && pairs[i].key < scratch[j].key)) {
            emit(pairs[i].event, (pairs[i].key & kTriggerKey) != 0, 1);
            ++i;
        } else if (i == pairs.size() || scratch[j].key < pairs[i].key) {
            emit(scratch[j].event, (scratch[j].key & kTriggerKey) != 0, -1);
            ++j;
        } else {
            bool trigger = (scratch[j].key & kTriggerKey) != 0;
            if (trigger || report_collision_stay) emit(scratch[j].event, trigger, 0);
            ++i, ++j;
        }
    }
    pairs.swap(scratch);
}

void PhysicsWorld::Impl::end_pairs_of_body(uint32_t slot) {
    std::erase_if(pairs, [&](const TrackedPair& p) {
        if (p.event.body.index != slot && p.event.other.index != slot) return false;
        ContactEvent e = p.event;
        e.type =
            is_trigger_event(e) ? ContactEventType::TriggerExit : ContactEventType::CollisionEnd;
        events.push_back(e);
        return true;
    });
}

void PhysicsWorld::Impl::end_pairs_of_shape(uint32_t slot) {
    std::erase_if(pairs, [&](const TrackedPair& p) {
        if (!(p.key & kTriggerKey) || p.event.shape.index != slot) return false;
        ContactEvent e = p.event;
        e.type = ContactEventType::TriggerExit;
        events.push_back(e);
        return true;
    });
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
