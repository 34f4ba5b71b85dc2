// Private state of PhysicsWorld, shared by the files of this module. Bullet lives here.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/physics/block_pools.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/vehicle.h"

namespace bw {

inline btVector3 to_bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 from_bt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion to_bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat from_bt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform to_bt(const Pose& p) {
    return btTransform(to_bt(p.rotation), to_bt(p.position));
}
inline Pose from_bt(const btTransform& t) {
    return {from_bt(t.getOrigin()), from_bt(t.getRotation())};
}

// Broadphase categories: which kinds of object may form a pair at all.
enum : int {
    kCatDynamic = 1,
    kCatStatic = 2,
    kCatKinematic = 4,
    kCatStaticTrigger = 8,
    kCatMovingTrigger = 16,
};

// What each collision object carries: user index = body slot, index 2 = trigger shape slot
// (or -1 for a body's own object), index 3 = layer.
struct ShapeSlot {
    uint32_t generation = 0;
    bool alive = false;
    uint32_t body = 0;
    ShapeDef def;
    float volume = 0;
    Vec3 centroid;  // body space
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> trigger;  // trigger shapes only
    // A moving trigger's broadphase neighbours (the other proxies of its pairs).
    std::vector<btBroadphaseProxy*> adjacent;
    void release() {
        uint32_t g = generation;
        *this = ShapeSlot();
        generation = g;
    }
};

struct VehicleSlot;

struct BodySlot {
    uint32_t generation = 0;
    bool alive = false;
    BodyType type = BodyType::Dynamic;
    bool kinematic = false;
    bool enabled = true;
    bool use_gravity = true;
    bool allow_sleep = true;
    float mass = 1;
    int layer = 0;
    uint64_t user_data = 0;
    bool auto_com = true;
    Vec3 com;                         // body space
    std::vector<uint32_t> solids;     // shape slots, in compound child order
    std::vector<uint32_t> triggers;   // shape slots
    std::vector<uint32_t> pair_refs;  // tracked pairs this body is a side of (pool indices)
    // Contact manifolds of this moving body with solid bodies (not with triggers), and its
    // broadphase neighbours (the other proxies of its pairs).
    std::vector<btPersistentManifold*> manifolds;
    std::vector<btBroadphaseProxy*> adjacent;
    int island = -1;            // its island in the step's island list, while the step builds them
    uint32_t active_step = 0;   // the step count of the last step it was awake as it began
    uint32_t touched_step = 0;  // the step count when it last joined the touched list
    uint32_t stepped_step = 0;  // the step count when it last joined the stepped list
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    int vehicle = -1;  // vehicle slot driving this chassis
    // The step count when the body's pairs last had no collision algorithm cached (Bullet
    // makes them in steps): a shape change before the next step needs no clean-up.
    uint32_t clean_stamp = 0;
    bool moving() const { return type == BodyType::Dynamic; }
    // Gives back the memory of a removed body's lists at once instead of when its slot is
    // used again: kept, they would pin the old scene's heap into small pieces that the next
    // scene's allocations are then scattered over (a reload ran about 1.4x its first load).
    void free_lists() {
        std::vector<uint32_t>().swap(solids);
        std::vector<uint32_t>().swap(triggers);
        std::vector<uint32_t>().swap(pair_refs);
        std::vector<btPersistentManifold*>().swap(manifolds);
        std::vector<btBroadphaseProxy*>().swap(adjacent);
    }
};

struct WheelState {
    WheelDef def;
    float motor = 0, brake = 0, steer = 0;
};

struct VehicleSlot {
    uint32_t generation = 0;
    bool alive = false;
    uint32_t body = 0;
    VehicleDef def;
    std::vector<WheelState> wheels;
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    bool in_world = false;
    void release() {
        uint32_t g = generation;
        *this = VehicleSlot();
        generation = g;
    }
};

// A touching pair: its key orders events and finds it again in the next step. The sides'
// body slots are event.body.index and event.other.index.
struct TrackedPair {
    uint64_t key = 0;
    ContactEvent event;
    uint32_t seen = 0;     // the last step it touched in
    uint32_t created = 0;  // the step it began in
    uint32_t ref[2] = {};  // its place in each side's pair_refs (body, then other)
    uint32_t listed = 0;   // the last step it was put on the step's event list
    int order = 0;         // Bullet's index of the manifold that gave this step's event
    bool alive = false;
    bool trigger() const { return (key >> 63) != 0; }
};

// User index of a collision object that has left the world but is still in Bullet's, until
// the removals are carried out together (see flush_removals).
constexpr int kRemovedObject = -2;

// What a removed body leaves for Bullet until the removals are carried out. Its trigger
// objects are `triggers` entries of the removal list's trigger objects, from `first_trigger`.
struct RemovedBody {
    uint32_t slot = 0;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    uint32_t first_trigger = 0;
    uint32_t triggers = 0;
};

// Free slot lists hand out the lowest free slot first, so that the slots (and with them the
// order of contact events) do not depend on the order in which bodies went: a scene loaded
// after an unload gets the slots a first load gets.
inline uint32_t take_free_slot(std::vector<uint32_t>& free) {
    std::pop_heap(free.begin(), free.end(), std::greater<>());
    const uint32_t slot = free.back();
    free.pop_back();
    return slot;
}
inline void give_free_slot(std::vector<uint32_t>& free, uint32_t slot) {
    free.push_back(slot);
    std::push_heap(free.begin(), free.end(), std::greater<>());
}

// The dispatcher tells the world of each contact manifold it makes and lets go, so that the
// manifolds of the bodies awake in a step are found without a walk over all of them.
class ManifoldDispatcher : public btCollisionDispatcher {
public:
    ManifoldDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& impl)
        : btCollisionDispatcher(config), impl_(impl) {}
    btPersistentManifold* getNewManifold(const btCollisionObject* b0,
                                         const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;
    /// Runs the narrow phase on the pairs with an awake side only (Bullet's would look at every
    /// pair and do nothing for the others), in the order of Bullet's pair list.
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;

private:
    PhysicsWorld::Impl& impl_;
};

// The solver is handed the bodies of every island Bullet simulates in a step (none of the
// sleeping ones): it lists them, so that the step's moves are known without a walk over all.
class ListingSolver : public btSequentialImpulseConstraintSolver {
public:
    explicit ListingSolver(std::vector<uint32_t>& out) : out_(out) {}
    btScalar solveGroup(btCollisionObject** bodies, int num_bodies,
                        btPersistentManifold** manifolds, int num_manifolds,
                        btTypedConstraint** constraints, int num_constraints,
                        const btContactSolverInfo& info, btIDebugDraw* draw,
                        btDispatcher* dispatcher) override;

private:
    std::vector<uint32_t>& out_;
};

// Bullet's world with the walks of its step over every body narrowed to the bodies that take
// part in it: those awake as the step began (`active`), those it simulated (`simulated`) and
// the kinematic ones. A sleeping body is left as Bullet would leave it (its velocity is zero
// and its forces are cleared while it sleeps), so the results are the same, in the same order.
class LeanDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    LeanDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                      btConstraintSolver* solver, btCollisionConfiguration* config,
                      PhysicsWorld::Impl& impl)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), impl_(impl) {}

    void updateAabbs() override;
    void applyGravity() override;
    void clearForces() override;
    void synchronizeMotionStates() override;
    void solveConstraints(btContactSolverInfo& info) override;
    bool lean = true;  // off: Bullet's own walks over everything

protected:
    void predictUnconstraintMotion(btScalar dt) override;
    void createPredictiveContacts(btScalar dt) override;
    void integrateTransforms(btScalar dt) override;
    void updateActivationState(btScalar dt) override;
    void saveKinematicState(btScalar dt) override;
    void calculateSimulationIslands() override;

private:
    PhysicsWorld::Impl& impl_;
    std::vector<btRigidBody*> list_;  // scratch
    bool lean_islands_ = false;       // this step's islands are built here, not by Bullet
};

// Keeps each moving object's list of broadphase neighbours as Bullet's pair list changes.
class PairListener : public btOverlappingPairCallback {
public:
    explicit PairListener(PhysicsWorld::Impl& impl) : impl_(impl) {}
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override;
    void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1,
                                btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}

private:
    PhysicsWorld::Impl& impl_;
};

// An island of the step: bodies joined by broadphase pairs, as Bullet makes them. `key`
// orders islands as Bullet's island ids do: the place, in Bullet's list of objects, of the body
// its union of pairs ends at.
struct Island {
    std::vector<btCollisionObject*> bodies;
    int key = 0;
};

// Where a tracked manifold is listed: on its moving sides' lists, or on the trigger list.
struct ManifoldPlace {
    uint32_t slot[2] = {};
    int at[2] = {-1, -1};  // index in each side's list; -1: not listed there (a static side)
    int trigger_at = -1;   // index in the trigger list
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // First of all: Bullet's parts below allocate through the pools (see block_pools.h).
    struct PoolsForBullet {
        PoolsForBullet() { use_block_pools_for_bullet(); }
    } pools_for_bullet;

    // Declared before Bullet's parts, which still let go of manifolds while they are taken
    // down: these outlive them.
    bool closing = false;
    bool releasing_all = false;  // every manifold is being let go (rebuild_broadphase)
    std::unordered_map<const btPersistentManifold*, ManifoldPlace> manifold_places;
    std::vector<btPersistentManifold*> trigger_manifolds;  // manifolds with a trigger side
    std::vector<uint32_t> simulated;    // body slots Bullet simulated in the last step
    std::vector<BodyId> simulated_ids;  // the dynamic ones among them

    PairListener pair_listener{*this};
    std::vector<Island> islands;  // the step's islands with an awake body, while it runs
    std::vector<btCollisionObject*> island_stack;                  // scratch
    btAlignedObjectArray<btPersistentManifold*> island_manifolds;  // scratch
    btAlignedObjectArray<btPersistentManifold*> batch_manifolds;   // scratch
    std::vector<size_t> island_order;                              // scratch
    std::vector<btBroadphasePair*> island_pairs;                   // scratch
    std::vector<std::pair<int, int>> island_roots;                 // scratch: element, its parent
    std::vector<btBroadphasePair*> awake_pairs;                    // scratch
    std::vector<uint32_t> moving_triggers;  // shape slots of triggers on moving bodies in the world

    btDefaultCollisionConfiguration config;
    ManifoldDispatcher dispatcher{&config, *this};
    btDbvtBroadphase broadphase;
    ListingSolver solver{simulated};
    LeanDynamicsWorld world{&dispatcher, &broadphase, &solver, &config, *this};
    std::unique_ptr<btOverlapFilterCallback> filter;
    btEmptyShape empty_shape;

    std::vector<BodySlot> bodies;
    std::vector<uint32_t> free_bodies;
    std::vector<ShapeSlot> shapes;
    std::vector<uint32_t> free_shapes;
    std::vector<VehicleSlot> vehicles;
    std::vector<uint32_t> free_vehicles;
    std::array<uint32_t, kLayerCount> layer_mask{};  // bit b of [a]: layers a and b collide

    // Touching pairs: a pool, found by key, with the trigger pairs also kept in key order
    // (they report every step); the pairs of a body are listed on the body.
    std::vector<TrackedPair> pairs;
    std::vector<uint32_t> free_pairs;
    std::unordered_map<uint64_t, uint32_t> pair_of;
    std::vector<uint32_t> trigger_order;              // pool indices of trigger pairs, by key
    std::vector<uint32_t> released_triggers;          // released, in trigger_order until swept
    std::vector<uint32_t> new_triggers, step_events;  // scratch of a step
    std::vector<uint32_t> active;   // body slots awake as the step began (Bullet looks at these)
    std::vector<uint32_t> touched;  // body slots changed through the world since the last step
    std::vector<uint32_t> kinematic_slots;  // kinematic bodies: awake whenever enabled
    std::vector<uint64_t> recheck;  // keys of pairs that lost a manifold since the last step
    // The bodies awake as the step began or simulated in it, once each (after the solve).
    std::vector<btRigidBody*> stepped;
    uint32_t step_stamp = 0;
    std::vector<ContactEvent> events;
    // Out of our world, not yet out of Bullet's: the bodies, their trigger objects and shapes.
    std::vector<RemovedBody> removed;
    std::vector<std::unique_ptr<btCollisionObject>> removed_triggers;
    std::vector<std::unique_ptr<btCollisionShape>> removed_shapes;
    bool slots_freed = false;  // body slots freed since the step lists were last cleaned
    btHashedOverlappingPairCache no_pairs;  // stands in for the pair cache while they go
    // Per body slot: linear and angular velocity as the step began, for the bodies in `active`.
    std::vector<btVector3> velocity_before;
    bool report_collision_stay = false;
    float last_dt = 0.02f;

    /// The live body of `id`, listed as touched: whatever changes it may wake it.
    BodySlot* body(BodyId id);
    const BodySlot* body(BodyId id) const;
    BodySlot* find_body(BodyId id);
    void touch(uint32_t slot);
    ShapeSlot* shape(ShapeId id);
    const ShapeSlot* shape(ShapeId id) const;
    BodyId body_id(uint32_t slot) const { return {slot, bodies[slot].generation}; }
    ShapeId shape_id(uint32_t slot) const { return {slot, shapes[slot].generation}; }

    // bodies.cpp
    Pose body_pose(const BodySlot& b) const;
    void place_body(BodySlot& b, const Pose& pose, bool teleport);
    void add_to_world(uint32_t slot);
    void remove_from_world(uint32_t slot);
    // Static objects live in the broadphase only, out of Bullet's list of collision objects,
    // which its step walks several times: a still collider then costs nothing per step.
    void add_still_object(btCollisionObject& o, int category);
    void remove_still_object(btCollisionObject& o);
    void set_kinematic_listed(uint32_t slot, bool listed);
    void set_triggers_listed(uint32_t slot, bool listed);
    /// The neighbour list of the object of `proxy`, when it is a moving body or trigger.
    std::vector<btBroadphaseProxy*>* adjacent_of(const btBroadphaseProxy* proxy);
    // step.cpp
    void build_islands();
    void solve_islands(btContactSolverInfo& info);
    int category(const BodySlot& b) const;
    void sync_triggers(const BodySlot& b);

    // shapes.cpp
    // Rebuilds the body's collision shape and mass; the body keeps `pose` (its origin).
    void rebuild_shape(uint32_t slot, const Pose& pose);
    void update_mass(BodySlot& b);

    // events.cpp
    void manifold_made(btPersistentManifold* m);
    void manifold_released(btPersistentManifold* m);
    void collect_events();
    void examine(const btPersistentManifold* m);
    void end_pairs_of_body(uint32_t body_slot);
    void end_pairs_of_shape(uint32_t shape_slot);
    void refilter_pairs();
    uint32_t add_pair(uint64_t key, const ContactEvent& e);
    void release_pair(uint32_t index);
    void sweep_triggers();  // drops released pairs from trigger_order and frees their indices
    void end_pairs(std::vector<uint32_t> list);

    // removals.cpp
    // Takes the bodies removed since the last call out of Bullet, in one pass over its pairs
    // (Bullet scans every pair for each object it removes). When at least half of the
    // broadphase goes (a scene unload), the broadphase is emptied at once and the survivors
    // are put back as when they were made (rebuild_broadphase).
    void flush_removals();
    void rebuild_broadphase();
    // Moves the Bullet objects of an enabled body onto the removal list.
    void retire(uint32_t slot);
    // Drops the step lists' entries of freed body slots before a slot is used again.
    void forget_freed_slots();

    // vehicle.cpp
    void vehicles_before_step(float dt);
    void sync_vehicle(uint32_t body_slot);
    void destroy_vehicle(uint32_t vehicle_slot);
};

/// A one-line reason why `def` cannot make a shape, or empty when it can.
std::string validate_shape(const ShapeDef& def);
/// Bullet shape for a valid `def` (scale applied), with its volume and centroid offset.
std::unique_ptr<btCollisionShape> make_shape(const ShapeDef& def, float& volume, Vec3& centroid);

/// Which categories one of `category` may pair with in the broadphase.
int category_mask(int category);

bool finite(Vec3 v);
bool finite(Quat q);

}  // namespace bw
