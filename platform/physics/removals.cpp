// Removed bodies leave Bullet together, before the next step or query.
//
// One by one, Bullet's removal scans every pair for each object and takes its leaf out of the
// broadphase tree, refitting the tree above it. A scene unload removes nearly every body at
// once: then the broadphase is emptied in one go (every pair, proxy and tree node dropped) and
// the few bodies that stay (objects kept across loads) are put back as they were put in when
// they were made, keeping the contacts between them. The world after an unload is then the
// world in which only the survivors were made, and a scene loaded into it simulates as it does
// when loaded first.
#include <algorithm>
#include <new>

#include "platform/physics/physics_world_impl.h"

namespace bw {

namespace {

const btCollisionObject* client(const btBroadphaseProxy* p) {
    return static_cast<const btCollisionObject*>(p->m_clientObject);
}

bool removed_object(const btBroadphaseProxy* p) {
    return client(p)->getUserIndex() == kRemovedObject;
}

}  // namespace

void PhysicsWorld::Impl::retire(uint32_t slot) {
    BodySlot& b = bodies[slot];
    set_kinematic_listed(slot, false);
    if (b.moving()) set_triggers_listed(slot, false);
    RemovedBody r;
    r.slot = slot;
    r.first_trigger = static_cast<uint32_t>(removed_triggers.size());
    for (uint32_t s : b.triggers) {
        shapes[s].trigger->setUserIndex(kRemovedObject);
        removed_triggers.push_back(std::move(shapes[s].trigger));
        removed_shapes.push_back(std::move(shapes[s].shape));
        ++r.triggers;
    }
    for (uint32_t s : b.solids)
        removed_shapes.push_back(std::move(shapes[s].shape));
    b.rb->setUserIndex(kRemovedObject);
    r.rb = std::move(b.rb);
    r.compound = std::move(b.compound);
    removed.push_back(std::move(r));
}

void PhysicsWorld::Impl::forget_freed_slots() {
    // A freed slot still listed as touched or simulated would put the next body made in it
    // first in the next step's walks: the order a first load gives must not depend on it.
    if (!slots_freed) return;
    slots_freed = false;
    auto freed = [&](uint32_t slot) { return !bodies[slot].alive; };
    std::erase_if(touched, freed);
    std::erase_if(simulated, freed);
}

void PhysicsWorld::Impl::flush_removals() {
    if (removed.empty()) return;
    const size_t leaving = removed.size() + removed_triggers.size();
    const size_t in_broadphase =
        static_cast<size_t>(broadphase.m_sets[0].m_leaves + broadphase.m_sets[1].m_leaves);
    if (2 * leaving >= in_broadphase) {
        rebuild_broadphase();
    } else {
        // Their pairs go in one pass; then Bullet's own removal finds no pair of theirs left to
        // scan for, and the list of moving bodies is compacted once instead of searched for each.
        struct Gone : btOverlapCallback {
            bool processOverlap(btBroadphasePair& pair) override {
                return removed_object(pair.m_pProxy0) || removed_object(pair.m_pProxy1);
            }
        } gone;
        broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&gone, &dispatcher);
        btAlignedObjectArray<btRigidBody*>& moving = world.getNonStaticRigidBodies();
        int kept = 0;
        for (int i = 0; i < moving.size(); ++i)
            if (moving[i]->getUserIndex() != kRemovedObject) moving[kept++] = moving[i];
        moving.resize(kept);
        // None of their pairs is left, but Bullet would still scan every remaining pair (twice)
        // for each of them: an empty cache stands in meanwhile.
        btOverlappingPairCache* pairs_in_use = broadphase.m_paircache;
        broadphase.m_paircache = &no_pairs;
        auto take_out = [&](btCollisionObject& o) {
            if (o.getWorldArrayIndex() < 0)
                remove_still_object(o);
            else
                world.btCollisionWorld::removeCollisionObject(&o);
        };
        for (RemovedBody& r : removed) {
            for (uint32_t t = 0; t < r.triggers; ++t)
                take_out(*removed_triggers[r.first_trigger + t]);
            take_out(*r.rb);
        }
        broadphase.m_paircache = pairs_in_use;
    }
    // Bullet has let go of their pairs and manifolds: the lists of the removed bodies are
    // empty or stale now.
    for (const RemovedBody& r : removed)
        if (!bodies[r.slot].alive) bodies[r.slot].free_lists();
    removed.clear();
    removed_triggers.clear();
    removed_shapes.clear();
}

void PhysicsWorld::Impl::rebuild_broadphase() {
    // The survivors, in the order their proxies were made (the order they were put in), with
    // the categories they pair by.
    struct Survivor {
        int uid;
        btCollisionObject* object;
        int group, mask;
        bool listed;  // in Bullet's list of objects (not a still one)
    };
    std::vector<Survivor> survivors;
    for (btDbvtProxy* root : broadphase.m_stageRoots)
        for (btDbvtProxy* p = root; p; p = p->links[1])
            if (!removed_object(p)) {
                auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
                survivors.push_back({p->m_uniqueId, o, p->m_collisionFilterGroup,
                                     p->m_collisionFilterMask, o->getWorldArrayIndex() >= 0});
                if (std::vector<btBroadphaseProxy*>* list = adjacent_of(p)) list->clear();
            }
    std::sort(survivors.begin(), survivors.end(),
              [](const Survivor& a, const Survivor& b) { return a.uid < b.uid; });

    // Every pair goes. Those with a removed side take their collision algorithms (and contact
    // manifolds) with them; those between survivors hand theirs over, to be given back to the
    // same pairs once the survivors are in again (their contacts go on as before).
    struct KeptPair {
        btCollisionObject* first;  // the pair's sides, in the pair's order
        btCollisionObject* second;
        btCollisionAlgorithm* algorithm;
    };
    std::vector<KeptPair> kept;
    // With no survivor every manifold goes: the lists of where they are listed are emptied
    // at once instead of one look-up each.
    const bool none_left = survivors.empty();
    releasing_all = none_left;
    auto* cache = static_cast<btHashedOverlappingPairCache*>(broadphase.m_paircache);
    btBroadphasePairArray& list = cache->getOverlappingPairArray();
    for (int i = 0; i < list.size(); ++i) {
        btBroadphasePair& pair = list[i];
        if (!pair.m_algorithm) continue;
        if (removed_object(pair.m_pProxy0) || removed_object(pair.m_pProxy1)) {
            cache->cleanOverlappingPair(pair, &dispatcher);
        } else {
            kept.push_back({static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                            static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject),
                            pair.m_algorithm});
            pair.m_algorithm = nullptr;
        }
    }
    if (none_left) {
        releasing_all = false;
        manifold_places.clear();
        trigger_manifolds.clear();
    }
    cache->~btHashedOverlappingPairCache();
    new (cache) btHashedOverlappingPairCache();
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&pair_listener);

    // Every proxy and tree node goes at once, and the broadphase starts anew (its counters too:
    // what it does next must not depend on what it held before).
    for (btDbvtProxy*& root : broadphase.m_stageRoots) {
        for (btDbvtProxy* p = root; p;) {
            btDbvtProxy* next = p->links[1];
            static_cast<btCollisionObject*>(p->m_clientObject)->setBroadphaseHandle(nullptr);
            btAlignedFree(p);
            p = next;
        }
        root = nullptr;
    }
    for (btDbvt& set : broadphase.m_sets) {
        set.clear();
        set.m_leaves = 0;
    }
    broadphase.resetPool(&dispatcher);

    // Bullet's lists of objects and moving bodies keep the survivors only, in the order they
    // were made.
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    btAlignedObjectArray<btRigidBody*>& moving = world.getNonStaticRigidBodies();
    for (int i = 0; i < objects.size(); ++i)
        objects[i]->setWorldArrayIndex(-1);
    objects.resize(0);
    moving.resize(0);

    // Each survivor comes back as it came in when it was made: a body's object with no shape
    // yet (its shapes come after it), a trigger with its shape, both where they are; then the
    // bounds the world computes for them once they have their shapes (a body with no solid
    // shape never had any). Pairs with the survivors already back are found on the way.
    for (const Survivor& s : survivors) {
        btCollisionObject* o = s.object;
        if (s.listed) {
            o->setWorldArrayIndex(objects.size());
            objects.push_back(o);
            if (btRigidBody* rb = btRigidBody::upcast(o); rb && !rb->isStaticObject())
                moving.push_back(rb);
        }
        const bool trigger = o->getUserIndex2() >= 0;
        const BodySlot& b = bodies[static_cast<size_t>(o->getUserIndex())];
        btVector3 lo, hi;
        if (trigger) {
            o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
        } else {
            // A new body's object is put in at the body's origin, before it has its centre of
            // mass.
            btTransform origin = btTransform::getIdentity();
            origin.setOrigin(to_bt(body_pose(b).position));
            empty_shape.getAabb(origin, lo, hi);
        }
        o->setBroadphaseHandle(broadphase.createProxy(
            lo, hi, o->getCollisionShape()->getShapeType(), o, s.group, s.mask, &dispatcher));
        if (trigger || !b.solids.empty()) world.updateSingleAabb(o);
    }

    // The survivors' pairs take back their algorithms; a pair not found again (its bounds no
    // longer overlap) lets go of its own.
    for (const KeptPair& k : kept) {
        btBroadphasePair* pair =
            cache->findPair(k.first->getBroadphaseHandle(), k.second->getBroadphaseHandle());
        if (pair && !pair->m_algorithm && client(pair->m_pProxy0) == k.first) {
            pair->m_algorithm = k.algorithm;
        } else {
            k.algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(k.algorithm);
        }
    }
}

}  // namespace bw
