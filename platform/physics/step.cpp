// The fixed step as Bullet runs it, narrowed to what takes part in it.
//
// Bullet's step walks every body, pair and manifold several times, also those of bodies asleep
// (and, before, those of static ones): a world of 50,000 resting boxes spent most of its step
// finding that nothing was to be done. Here each walk covers the bodies awake as the step
// began (`active`: those Bullet simulated in the last step, those changed through the world
// since, the kinematic ones), the pairs that have an awake side, and the islands reached from
// an awake body. A sleeping body is left as Bullet leaves it: it keeps its pose, its velocity
// is zero and no force is waiting on it. The walks keep Bullet's order where it decides
// results (new pairs are found, and their manifolds made, in the order of Bullet's lists);
// the solver takes an island's contacts in the order their manifolds were made (Bullet's own
// sort of them left that order to chance). Worlds with joints or swept (continuous) contacts,
// which this game does not use, fall back to Bullet's islands.
#include <algorithm>

#include "platform/physics/physics_world_impl.h"

namespace bw {

// --- what Bullet makes, pairs and simulates ---

btPersistentManifold* ManifoldDispatcher::getNewManifold(const btCollisionObject* b0,
                                                         const btCollisionObject* b1) {
    btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
    impl_.manifold_made(m);
    return m;
}

void ManifoldDispatcher::releaseManifold(btPersistentManifold* manifold) {
    impl_.manifold_released(manifold);
    btCollisionDispatcher::releaseManifold(manifold);
}

btScalar ListingSolver::solveGroup(btCollisionObject** bodies, int num_bodies,
                                   btPersistentManifold** manifolds, int num_manifolds,
                                   btTypedConstraint** constraints, int num_constraints,
                                   const btContactSolverInfo& info, btIDebugDraw* draw,
                                   btDispatcher* dispatcher) {
    for (int i = 0; i < num_bodies; ++i)
        if (bodies[i]->getUserIndex() >= 0)
            out_.push_back(static_cast<uint32_t>(bodies[i]->getUserIndex()));
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, num_bodies, manifolds,
                                                           num_manifolds, constraints,
                                                           num_constraints, info, draw, dispatcher);
}

void ManifoldDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs,
                                                   const btDispatcherInfo& info,
                                                   btDispatcher* dispatcher) {
    if (!impl_.world.lean) {
        btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
        return;
    }
    std::vector<btBroadphasePair*>& list = impl_.awake_pairs;
    list.clear();
    auto add_from = [&](btCollisionObject& o, const std::vector<btBroadphaseProxy*>& adjacent) {
        if (!o.isActive() || !o.getBroadphaseHandle()) return;
        for (btBroadphaseProxy* other : adjacent)
            if (btBroadphasePair* p = pairs->findPair(o.getBroadphaseHandle(), other))
                list.push_back(p);
    };
    for (uint32_t slot : impl_.active)
        add_from(*impl_.bodies[slot].rb, impl_.bodies[slot].adjacent);
    for (uint32_t s : impl_.moving_triggers)
        add_from(*impl_.shapes[s].trigger, impl_.shapes[s].adjacent);
    // Bullet's order: the place in its pair list (one array).
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    btNearCallback near = getNearCallback();
    for (btBroadphasePair* p : list)
        near(*p, *this, info);
}

btBroadphasePair* PairListener::addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) {
    if (auto* list = impl_.adjacent_of(p0)) list->push_back(p1);
    if (auto* list = impl_.adjacent_of(p1)) list->push_back(p0);
    return nullptr;
}

void* PairListener::removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1,
                                          btDispatcher*) {
    auto drop = [](std::vector<btBroadphaseProxy*>* list, btBroadphaseProxy* other) {
        if (!list) return;
        auto it = std::find(list->begin(), list->end(), other);
        if (it == list->end()) return;
        *it = list->back();
        list->pop_back();
    };
    drop(impl_.adjacent_of(p0), p1);
    drop(impl_.adjacent_of(p1), p0);
    return nullptr;
}

std::vector<btBroadphaseProxy*>* PhysicsWorld::Impl::adjacent_of(const btBroadphaseProxy* proxy) {
    // A static side is never awake and joins no island: it keeps no list (a ground under
    // thousands of bodies would hold thousands).
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() < 0) return nullptr;  // not ours, or on its way out
    BodySlot& b = bodies[static_cast<size_t>(o->getUserIndex())];
    if (!b.moving()) return nullptr;
    if (o->getUserIndex2() >= 0) return &shapes[static_cast<size_t>(o->getUserIndex2())].adjacent;
    return &b.adjacent;
}

// --- the walks over bodies ---

void LeanDynamicsWorld::updateAabbs() {
    if (!lean) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    // In the order of Bullet's own list, which decides the order new pairs are found in.
    list_.clear();
    for (uint32_t slot : impl_.active)
        list_.push_back(impl_.bodies[slot].rb.get());
    std::sort(list_.begin(), list_.end(), [](const btRigidBody* a, const btRigidBody* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    for (btRigidBody* rb : list_)
        if (rb->isActive()) updateSingleAabb(rb);
}

void LeanDynamicsWorld::applyGravity() {
    if (!lean) {
        btDiscreteDynamicsWorld::applyGravity();
        return;
    }
    for (uint32_t slot : impl_.active)
        if (btRigidBody* rb = impl_.bodies[slot].rb.get(); rb->isActive()) rb->applyGravity();
}

void LeanDynamicsWorld::predictUnconstraintMotion(btScalar dt) {
    if (!lean) {
        btDiscreteDynamicsWorld::predictUnconstraintMotion(dt);
        return;
    }
    for (uint32_t slot : impl_.active) {
        btRigidBody* rb = impl_.bodies[slot].rb.get();
        if (rb->isStaticOrKinematicObject()) continue;
        rb->applyDamping(dt);
        rb->predictIntegratedTransform(dt, rb->getInterpolationWorldTransform());
    }
}

void LeanDynamicsWorld::createPredictiveContacts(btScalar dt) {
    if (!lean) {
        btDiscreteDynamicsWorld::createPredictiveContacts(dt);
        return;
    }
    releasePredictiveContacts();
    list_.clear();
    for (uint32_t slot : impl_.active)
        list_.push_back(impl_.bodies[slot].rb.get());
    if (!list_.empty())
        createPredictiveContactsInternal(list_.data(), static_cast<int>(list_.size()), dt);
}

void LeanDynamicsWorld::saveKinematicState(btScalar dt) {
    if (!lean) {
        btDiscreteDynamicsWorld::saveKinematicState(dt);
        return;
    }
    for (uint32_t slot : impl_.kinematic_slots) {
        btRigidBody* rb = impl_.bodies[slot].rb.get();
        if (rb->getActivationState() != ISLAND_SLEEPING && rb->isKinematicObject())
            rb->saveKinematicState(dt);
    }
}

void LeanDynamicsWorld::integrateTransforms(btScalar dt) {
    if (!lean || m_applySpeculativeContactRestitution) {
        btDiscreteDynamicsWorld::integrateTransforms(dt);
        return;
    }
    // Only a body of an island the solver was given can be awake now.
    list_.clear();
    for (uint32_t slot : impl_.simulated)
        list_.push_back(impl_.bodies[slot].rb.get());
    if (!list_.empty())
        integrateTransformsInternal(list_.data(), static_cast<int>(list_.size()), dt);
}

void LeanDynamicsWorld::updateActivationState(btScalar dt) {
    if (!lean) {
        btDiscreteDynamicsWorld::updateActivationState(dt);
        return;
    }
    // Bodies awake as the step began (some may have gone to sleep in it: their velocities are
    // cleared now) and those it simulated.
    PhysicsWorld::Impl& m = impl_;
    m.stepped.clear();
    auto add = [&](uint32_t slot) {
        BodySlot& b = m.bodies[slot];
        if (b.stepped_step == m.step_stamp) return;
        b.stepped_step = m.step_stamp;
        m.stepped.push_back(b.rb.get());
    };
    for (uint32_t slot : m.active)
        add(slot);
    for (uint32_t slot : m.simulated)
        add(slot);
    // A vehicle's tyres may push the body under them without waking it.
    for (const VehicleSlot& v : m.vehicles) {
        if (!v.alive || !v.in_world) continue;
        for (int i = 0; i < v.vehicle->getNumWheels(); ++i) {
            auto* ground = static_cast<const btCollisionObject*>(
                v.vehicle->getWheelInfo(i).m_raycastInfo.m_groundObject);
            if (ground && ground->getUserIndex() >= 0 && ground->getUserIndex2() < 0 &&
                m.bodies[static_cast<size_t>(ground->getUserIndex())].moving())
                add(static_cast<uint32_t>(ground->getUserIndex()));
        }
    }
    for (btRigidBody* body : m.stepped) {
        body->updateDeactivation(dt);
        if (body->wantsSleeping()) {
            if (body->isStaticOrKinematicObject()) {
                body->setActivationState(ISLAND_SLEEPING);
            } else {
                if (body->getActivationState() == ACTIVE_TAG)
                    body->setActivationState(WANTS_DEACTIVATION);
                if (body->getActivationState() == ISLAND_SLEEPING) {
                    body->setAngularVelocity(btVector3(0, 0, 0));
                    body->setLinearVelocity(btVector3(0, 0, 0));
                }
            }
        } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
            body->setActivationState(ACTIVE_TAG);
        }
    }
}

void LeanDynamicsWorld::synchronizeMotionStates() {
    if (!lean) {
        btDiscreteDynamicsWorld::synchronizeMotionStates();
        return;
    }
    for (btRigidBody* rb : impl_.stepped)
        if (rb->isActive()) synchronizeSingleMotionState(rb);
}

void LeanDynamicsWorld::clearForces() {
    if (!lean) {
        btDiscreteDynamicsWorld::clearForces();
        return;
    }
    for (btRigidBody* rb : impl_.stepped)
        rb->clearForces();
}

// --- islands ---

void LeanDynamicsWorld::calculateSimulationIslands() {
    lean_islands_ = lean && m_constraints.size() == 0 && m_predictiveManifolds.size() == 0;
    if (lean_islands_)
        impl_.build_islands();
    else
        btDiscreteDynamicsWorld::calculateSimulationIslands();
}

void LeanDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    if (!lean_islands_) {
        btDiscreteDynamicsWorld::solveConstraints(info);
        return;
    }
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    impl_.solve_islands(info);
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

void PhysicsWorld::Impl::build_islands() {
    // Bodies joined by broadphase pairs (both sides simulated bodies) form an island, as in
    // Bullet; only the islands with an awake body, or touched by an awake kinematic one, can
    // change in the step.
    islands.clear();
    std::vector<btCollisionObject*>& stack = island_stack;
    stack.clear();
    auto slot_of = [](const btCollisionObject* o) {
        return static_cast<size_t>(o->getUserIndex());
    };
    auto reach = [&](btCollisionObject* seed) {
        if (bodies[slot_of(seed)].island >= 0) return;
        const int id = static_cast<int>(islands.size());
        islands.emplace_back();
        bodies[slot_of(seed)].island = id;
        stack.push_back(seed);
        while (!stack.empty()) {
            btCollisionObject* o = stack.back();
            stack.pop_back();
            islands[static_cast<size_t>(id)].bodies.push_back(o);
            for (btBroadphaseProxy* p : bodies[slot_of(o)].adjacent) {
                auto* other = static_cast<btCollisionObject*>(p->m_clientObject);
                if (other->getUserIndex() < 0 || !other->mergesSimulationIslands()) continue;
                BodySlot& b = bodies[slot_of(other)];
                if (b.island >= 0) continue;
                b.island = id;
                stack.push_back(other);
            }
        }
    };
    for (uint32_t slot : active) {
        btRigidBody* rb = bodies[slot].rb.get();
        if (rb->mergesSimulationIslands()) {
            reach(rb);
        } else if (rb->isKinematicObject()) {
            for (btPersistentManifold* m : bodies[slot].manifolds) {
                auto* other = const_cast<btCollisionObject*>(m->getBody0() == rb ? m->getBody1()
                                                                                 : m->getBody0());
                if (other->getUserIndex() >= 0 && other->mergesSimulationIslands()) reach(other);
            }
        }
    }
    // Each island's key: Bullet unites the two sides of each pair in the order of its pair
    // list, the second side's set taking the first (path compression does not change which
    // body a set ends at).
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    for (size_t id = 0; id < islands.size(); ++id) {
        Island& island = islands[id];
        if (island.bodies.size() == 1) {
            island.key = island.bodies[0]->getWorldArrayIndex();
            continue;
        }
        island_pairs.clear();
        for (btCollisionObject* o : island.bodies)
            for (btBroadphaseProxy* p : bodies[slot_of(o)].adjacent) {
                auto* other = static_cast<btCollisionObject*>(p->m_clientObject);
                if (other->getUserIndex() < 0 || !other->mergesSimulationIslands() ||
                    other->getUserIndex() < o->getUserIndex())
                    continue;
                if (btBroadphasePair* pair = cache->findPair(o->getBroadphaseHandle(), p))
                    island_pairs.push_back(pair);
            }
        std::sort(island_pairs.begin(), island_pairs.end());
        std::vector<std::pair<int, int>>& parent = island_roots;
        parent.clear();
        for (btCollisionObject* o : island.bodies)
            parent.emplace_back(o->getWorldArrayIndex(), o->getWorldArrayIndex());
        std::sort(parent.begin(), parent.end());
        auto up = [&](int e) -> int& {
            return std::lower_bound(parent.begin(), parent.end(), std::make_pair(e, INT32_MIN))
                ->second;
        };
        auto find = [&](int e) {
            while (up(e) != e)
                e = up(e);
            return e;
        };
        for (const btBroadphasePair* pair : island_pairs) {
            int i = find(static_cast<btCollisionObject*>(pair->m_pProxy0->m_clientObject)
                             ->getWorldArrayIndex());
            int j = find(static_cast<btCollisionObject*>(pair->m_pProxy1->m_clientObject)
                             ->getWorldArrayIndex());
            if (i != j) up(i) = j;
        }
        island.key = find(island.bodies[0]->getWorldArrayIndex());
    }
}

void PhysicsWorld::Impl::solve_islands(btContactSolverInfo& info) {
    auto slot_of = [](const btCollisionObject* o) {
        return static_cast<size_t>(o->getUserIndex());
    };
    // Each island sleeps when none of its bodies is busy, else its sleepers wake.
    for (Island& island : islands) {
        bool all_sleeping = true;
        for (const btCollisionObject* o : island.bodies)
            if (o->getActivationState() == ACTIVE_TAG ||
                o->getActivationState() == DISABLE_DEACTIVATION)
                all_sleeping = false;
        for (btCollisionObject* o : island.bodies) {
            if (all_sleeping) {
                o->setActivationState(ISLAND_SLEEPING);
            } else if (o->getActivationState() == ISLAND_SLEEPING) {
                o->setActivationState(WANTS_DEACTIVATION);
                o->setDeactivationTime(0.f);
            }
        }
    }
    // Their manifolds in Bullet's order (each once): an awake kinematic body wakes what it
    // touches, and those with a response go to the solver, sorted by island as Bullet sorts
    // them.
    btAlignedObjectArray<btPersistentManifold*>& list = island_manifolds;
    list.resize(0);
    for (Island& island : islands)
        for (btCollisionObject* o : island.bodies)
            for (btPersistentManifold* m : bodies[slot_of(o)].manifolds) {
                const btCollisionObject* other = m->getBody0() == o ? m->getBody1() : m->getBody0();
                if (other->mergesSimulationIslands() && slot_of(other) < slot_of(o)) continue;
                list.push_back(m);
            }
    list.quickSort([](const btPersistentManifold* a, const btPersistentManifold* b) {
        return a->m_index1a < b->m_index1a;
    });
    int kept = 0;
    for (int i = 0; i < list.size(); ++i) {
        btPersistentManifold* m = list[i];
        auto* o0 = const_cast<btCollisionObject*>(m->getBody0());
        auto* o1 = const_cast<btCollisionObject*>(m->getBody1());
        if (o0->getActivationState() == ISLAND_SLEEPING &&
            o1->getActivationState() == ISLAND_SLEEPING)
            continue;
        if (o0->isKinematicObject() && o0->getActivationState() != ISLAND_SLEEPING &&
            o0->hasContactResponse())
            o1->activate();
        if (o1->isKinematicObject() && o1->getActivationState() != ISLAND_SLEEPING &&
            o1->hasContactResponse())
            o0->activate();
        if (dispatcher.needsResponse(o0, o1)) list[kept++] = m;
    }
    list.resize(kept);
    auto key_of = [&](const btPersistentManifold* m) {
        const btCollisionObject* o =
            m->getBody0()->mergesSimulationIslands() ? m->getBody0() : m->getBody1();
        return islands[static_cast<size_t>(bodies[slot_of(o)].island)].key;
    };
    list.quickSort([&](const btPersistentManifold* a, const btPersistentManifold* b) {
        return key_of(a) < key_of(b);
    });
    // The islands with an awake body go to the solver in Bullet's order of islands, gathered
    // as Bullet gathers them: into one call until it holds more contacts than the solver
    // info's batch size (a batch stays in the cache; islands share no body, so how they are
    // grouped does not change what the solver gives).
    std::vector<size_t>& order = island_order;
    order.resize(islands.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return islands[a].key < islands[b].key; });
    std::vector<btCollisionObject*>& group = island_stack;
    group.clear();
    btAlignedObjectArray<btPersistentManifold*>& batch = batch_manifolds;
    batch.resize(0);
    auto solve = [&] {
        if (!group.empty())
            world.getConstraintSolver()->solveGroup(
                group.data(), static_cast<int>(group.size()), batch.size() ? &batch[0] : nullptr,
                batch.size(), nullptr, 0, info, world.getDebugDrawer(), &dispatcher);
        group.clear();
        batch.resize(0);
    };
    int next = 0;  // the first manifold of `list` not yet taken
    for (size_t i : order) {
        const Island& island = islands[i];
        const int first = next;
        while (next < list.size() && key_of(list[next]) == island.key)
            ++next;
        bool awake = false;
        for (const btCollisionObject* o : island.bodies)
            awake = awake || o->isActive();
        if (!awake) continue;
        group.insert(group.end(), island.bodies.begin(), island.bodies.end());
        for (int m = first; m < next; ++m)
            batch.push_back(list[m]);
        if (info.m_minimumSolverBatchSize <= 1 || batch.size() > info.m_minimumSolverBatchSize)
            solve();
    }
    solve();
    for (const Island& island : islands)
        for (btCollisionObject* o : island.bodies)
            bodies[slot_of(o)].island = -1;
}

}  // namespace bw
