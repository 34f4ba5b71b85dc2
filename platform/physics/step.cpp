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
                                                   const btDispatcherInfo& info, btDispatcher*) {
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
    for (uint32_t slot : impl_.active)
        if (btRigidBody* rb = impl_.bodies[slot].rb.get(); rb->isActive()) rb->applyGravity();
}

void LeanDynamicsWorld::predictUnconstraintMotion(btScalar dt) {
    for (uint32_t slot : impl_.active) {
        btRigidBody* rb = impl_.bodies[slot].rb.get();
        if (rb->isStaticOrKinematicObject()) continue;
        rb->applyDamping(dt);
        rb->predictIntegratedTransform(dt, rb->getInterpolationWorldTransform());
    }
}

void LeanDynamicsWorld::createPredictiveContacts(btScalar dt) {
    releasePredictiveContacts();
    list_.clear();
    for (uint32_t slot : impl_.active)
        list_.push_back(impl_.bodies[slot].rb.get());
    if (!list_.empty())
        createPredictiveContactsInternal(list_.data(), static_cast<int>(list_.size()), dt);
}

void LeanDynamicsWorld::saveKinematicState(btScalar dt) {
    for (uint32_t slot : impl_.kinematic_slots) {
        btRigidBody* rb = impl_.bodies[slot].rb.get();
        if (rb->getActivationState() != ISLAND_SLEEPING && rb->isKinematicObject())
            rb->saveKinematicState(dt);
    }
}

void LeanDynamicsWorld::integrateTransforms(btScalar dt) {
    if (m_applySpeculativeContactRestitution) {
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
    for (btRigidBody* rb : impl_.stepped)
        if (rb->isActive()) synchronizeSingleMotionState(rb);
}

void LeanDynamicsWorld::clearForces() {
    for (btRigidBody* rb : impl_.stepped)
        rb->clearForces();
}

// --- islands ---

void LeanDynamicsWorld::calculateSimulationIslands() {
    lean_islands_ = m_constraints.size() == 0 && m_predictiveManifolds.size() == 0;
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
    auto slot_of = [](const btCollisionObject* o) {
        return static_cast<size_t>(o->getUserIndex());
    };
    auto reach = [&](btCollisionObject* seed) {
        if (bodies[slot_of(seed)].island >= 0) return;
        const int id = static_cast<int>(islands.size());
        Island& island = islands.emplace_back();
        bodies[slot_of(seed)].island = id;
        stack.push_back(seed);
        while (!stack.empty()) {
            btCollisionObject* o = stack.back();
            stack.pop_back();
            island.bodies.push_back(o);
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
    // Their manifolds (each once): an awake kinematic body wakes what it touches, and those
    // with a response are solved.
    for (Island& island : islands) {
        for (btCollisionObject* o : island.bodies)
            for (btPersistentManifold* m : bodies[slot_of(o)].manifolds) {
                auto* o0 = const_cast<btCollisionObject*>(m->getBody0());
                auto* o1 = const_cast<btCollisionObject*>(m->getBody1());
                btCollisionObject* other = o0 == o ? o1 : o0;
                if (other->mergesSimulationIslands() && slot_of(other) < slot_of(o)) continue;
                if (o0->getActivationState() == ISLAND_SLEEPING &&
                    o1->getActivationState() == ISLAND_SLEEPING)
                    continue;
                if (o0->isKinematicObject() && o0->getActivationState() != ISLAND_SLEEPING &&
                    o0->hasContactResponse())
                    o1->activate();
                if (o1->isKinematicObject() && o1->getActivationState() != ISLAND_SLEEPING &&
                    o1->hasContactResponse())
                    o0->activate();
                if (dispatcher.needsResponse(o0, o1)) island.manifolds.push_back(m);
            }
        std::sort(island.manifolds.begin(), island.manifolds.end(),
                  [](const btPersistentManifold* a, const btPersistentManifold* b) {
                      return a->m_index1a < b->m_index1a;
                  });
    }
    // The islands with an awake body go to the solver together (they share no body).
    std::vector<btCollisionObject*>& group = island_stack;
    group.clear();
    island_manifolds.clear();
    for (Island& island : islands) {
        bool awake = false;
        for (const btCollisionObject* o : island.bodies)
            awake = awake || o->isActive();
        if (awake) {
            group.insert(group.end(), island.bodies.begin(), island.bodies.end());
            island_manifolds.insert(island_manifolds.end(), island.manifolds.begin(),
                                    island.manifolds.end());
        }
        for (btCollisionObject* o : island.bodies)
            bodies[slot_of(o)].island = -1;
    }
    if (!group.empty())
        world.getConstraintSolver()->solveGroup(
            group.data(), static_cast<int>(group.size()),
            island_manifolds.empty() ? nullptr : island_manifolds.data(),
            static_cast<int>(island_manifolds.size()), nullptr, 0, info, world.getDebugDrawer(),
            &dispatcher);
    group.clear();
}

}  // namespace bw
