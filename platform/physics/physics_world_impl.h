// Private state of PhysicsWorld, shared by the files of this module. Bullet lives here.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    int vehicle = -1;  // vehicle slot driving this chassis
    // The step count when the body's pairs last had no collision algorithm cached (Bullet
    // makes them in steps): a shape change before the next step needs no clean-up.
    uint32_t clean_stamp = 0;
    bool moving() const { return type == BodyType::Dynamic; }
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
    bool alive = false;
    bool trigger() const { return (key >> 63) != 0; }
};

// User index of a collision object that has left the world but is still in Bullet's, until
// the removals are carried out together (see flush_removals).
constexpr int kRemovedObject = -2;

// What a removed body leaves for Bullet until the removals are carried out.
struct RemovedBody {
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> triggers;
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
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
    std::vector<uint32_t> new_triggers, step_events;  // scratch of a step
    std::vector<uint8_t> active_before;               // per body slot: awake when the step began
    uint32_t step_stamp = 0;
    std::vector<ContactEvent> events;
    std::vector<RemovedBody> removed;        // out of our world, not yet out of Bullet's
    btHashedOverlappingPairCache no_pairs;   // stands in for the pair cache while they go
    std::vector<btVector3> velocity_before;  // per body slot: linear, angular of the step start
    bool report_collision_stay = false;
    float last_dt = 0.02f;

    BodySlot* body(BodyId id);
    const BodySlot* body(BodyId id) const;
    ShapeSlot* shape(ShapeId id);
    const ShapeSlot* shape(ShapeId id) const;
    BodyId body_id(uint32_t slot) const { return {slot, bodies[slot].generation}; }
    ShapeId shape_id(uint32_t slot) const { return {slot, shapes[slot].generation}; }

    // bodies.cpp
    Pose body_pose(const BodySlot& b) const;
    void place_body(BodySlot& b, const Pose& pose, bool teleport);
    void add_to_world(uint32_t slot);
    void remove_from_world(uint32_t slot);
    int category(const BodySlot& b) const;
    void sync_triggers(const BodySlot& b);

    // shapes.cpp
    // Rebuilds the body's collision shape and mass; the body keeps `pose` (its origin).
    void rebuild_shape(uint32_t slot, const Pose& pose);
    void update_mass(BodySlot& b);

    // events.cpp
    void collect_events();
    void end_pairs_of_body(uint32_t body_slot);
    void end_pairs_of_shape(uint32_t shape_slot);
    void refilter_pairs();
    uint32_t add_pair(uint64_t key, const ContactEvent& e);
    void release_pair(uint32_t index);
    void end_pairs(std::vector<uint32_t> list);

    // physics_world.cpp
    // Takes the bodies removed since the last call out of Bullet, in one pass over its pairs
    // (Bullet scans every pair for each object it removes).
    void flush_removals();
    // Moves the Bullet objects of an enabled body onto the removal list.
    void retire(uint32_t slot);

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
