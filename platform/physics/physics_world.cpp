// The world and its bodies: creation, removal, poses, mass, velocities and forces.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cstdio>

#include "platform/physics/physics_world_impl.h"

namespace bw {

// The table is symmetric, and PairFilter tests both directions, so a new entry must be added on
// both sides to take effect. Static against kinematic and trigger against trigger are left out; an
// unknown category gets 0 and so meets nothing.
int category_mask(int category) {
    switch (category) {
        case kCatDynamic:
            return kCatDynamic | kCatStatic | kCatKinematic | kCatStaticTrigger | kCatMovingTrigger;
        case kCatStatic:
            return kCatDynamic | kCatMovingTrigger;
        case kCatKinematic:
            return kCatDynamic | kCatStaticTrigger | kCatMovingTrigger;
        case kCatStaticTrigger:
            return kCatDynamic | kCatKinematic;
        case kCatMovingTrigger:
            return kCatDynamic | kCatStatic | kCatKinematic;
        default:
            return 0;
    }
}

namespace {

// Category masks, then "never with itself" and the layer table.
struct PairFilter : btOverlapFilterCallback {
    // Bullet calls the filter without context, so it carries a pointer back to the Impl whose
    // layer table it reads.
    const PhysicsWorld::Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        // The client object is the collision object itself. Its user index holds the body slot and
        // its third user index the layer, both set in create_body.
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // This test comes before the one for negative indices, so that a retired object gets no
        // new pairs while it waits for flush_removals.
        if (o0->getUserIndex() == kRemovedObject || o1->getUserIndex() == kRemovedObject)
            return false;
        if (o0->getUserIndex() < 0 || o1->getUserIndex() < 0) return true;  // not ours
        // The same slot on both sides means two objects of one body, such as the body and its own
        // trigger.
        if (o0->getUserIndex() == o1->getUserIndex()) return false;
        // Bit n of a layer's mask stands for layer n: for layers 2 and 5, the mask of layer 2 is
        // shifted right by 5 and its lowest bit is the answer.
        return (impl->layer_mask[static_cast<size_t>(o0->getUserIndex3())] >> o1->getUserIndex3()) &
               1u;
    }
};

std::string body_error(const char* what, float value) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "body: %s (got %g)", what, static_cast<double>(value));
    return buf;
}

void fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Returns an empty string for a valid definition, otherwise the first problem found. Comparisons
// are written as !(x > 0) so that NaN, for which every comparison is false, is rejected too.
std::string validate_body(const BodyDef& d) {
    if (!finite(d.pose.position)) return "body: position is not a finite number";
    if (!finite(d.pose.rotation)) return "body: rotation is not a finite number";
    const Quat& q = d.pose.rotation;
    // The squared length is compared, so this rejects lengths below 1e-6, which normalized() in
    // create_body could not turn into a usable rotation.
    if (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w < 1e-12f)
        return "body: rotation quaternion is zero";
    // Mass is checked for dynamic bodies alone; create_body stores 0 for the other types whatever
    // the definition says.
    if (d.type == BodyType::Dynamic && !(d.mass > 0 && std::isfinite(d.mass)))
        return body_error("mass must be a positive number", d.mass);
    if (!(d.linear_damping >= 0 && std::isfinite(d.linear_damping)))
        return body_error("linear damping must be >= 0", d.linear_damping);
    if (!(d.angular_damping >= 0 && std::isfinite(d.angular_damping)))
        return body_error("angular damping must be >= 0", d.angular_damping);
    if (!finite(d.linear_velocity) || !finite(d.angular_velocity))
        return "body: velocity is not a finite number";
    if (d.layer < 0 || d.layer >= kLayerCount)
        return body_error("layer must be 0..31", static_cast<float>(d.layer));
    return {};
}

}  // namespace

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// --- Impl ---

PhysicsWorld::Impl::Impl() {
    auto f = std::make_unique<PairFilter>();
    f->impl = this;
    filter = std::move(f);
    // Bullet stores a raw pointer to the filter, so the Impl must own it for as long as the
    // broadphase may ask it.
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&pair_listener);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Only awake objects get new bounds each step; teleports update theirs at once.
    world.setForceUpdateAllAabbs(false);
    // All bits set: every layer collides with every layer, itself included, until
    // set_layers_collide clears a bit.
    layer_mask.fill(0xffffffffu);
}

// Vehicles go first because they refer to their bodies. Disabled bodies are skipped, as
// remove_from_world has already taken them out; the rest are retired and then leave together in
// flush_removals.
PhysicsWorld::Impl::~Impl() {
    // Bullet keeps raw pointers: everything leaves the world before it is destroyed, all at
    // once.
    for (uint32_t i = 0; i < vehicles.size(); ++i)
        if (vehicles[i].alive) destroy_vehicle(i);
    for (uint32_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].alive && bodies[i].enabled) retire(i);
    flush_removals();
    closing = true;
}

// A handle is good when its index is in range, the slot is alive and the generations match. The
// generation catches a handle to a removed body whose slot has since been given to another.
BodySlot* PhysicsWorld::Impl::find_body(BodyId id) {
    if (id.index >= bodies.size()) return nullptr;
    BodySlot& b = bodies[id.index];
    return b.alive && b.generation == id.generation ? &b : nullptr;
}
// Also lists the slot for the next step, since the caller may be about to wake or change the body.
// The const getters of PhysicsWorld land here as well, because unique_ptr does not pass constness
// on; a needless entry is dropped by the checks in step.
BodySlot* PhysicsWorld::Impl::body(BodyId id) {
    BodySlot* b = find_body(id);
    if (b) touch(id.index);
    return b;
}
const BodySlot* PhysicsWorld::Impl::body(BodyId id) const {
    return const_cast<Impl*>(this)->find_body(id);
}

void PhysicsWorld::Impl::touch(uint32_t slot) {
    // Looked at as the next step begins: whether it is awake then decides what Bullet does.
    BodySlot& b = bodies[slot];
    // The mark is the number of the step to come, so a slot is listed once per step. With
    // step_stamp at 7, the first touch stores 8 and later ones return here; once step has raised
    // the stamp to 8, the next touch compares with 9 and lists the slot again.
    if (b.touched_step == step_stamp + 1) return;
    b.touched_step = step_stamp + 1;
    touched.push_back(slot);
}
ShapeSlot* PhysicsWorld::Impl::shape(ShapeId id) {
    if (id.index >= shapes.size()) return nullptr;
    ShapeSlot& s = shapes[id.index];
    return s.alive && s.generation == id.generation ? &s : nullptr;
}
const ShapeSlot* PhysicsWorld::Impl::shape(ShapeId id) const {
    return const_cast<Impl*>(this)->shape(id);
}

// Bullet's transform sits at the centre of mass, so the rotated offset is taken off to get the
// body's origin. With com (0, 1, 0), no rotation and Bullet's position at y = 3, the origin is at
// y = 2. place_body does the reverse.
Pose PhysicsWorld::Impl::body_pose(const BodySlot& b) const {
    const btTransform& t = b.rb->getWorldTransform();
    Quat r = from_bt(t.getRotation());
    return {from_bt(t.getOrigin()) - r * b.com, r};
}

// The slot must be an element of `bodies`, not a copy, because its index is worked out from its
// address below.
void PhysicsWorld::Impl::place_body(BodySlot& b, const Pose& pose, bool teleport) {
    btTransform t = to_bt(pose);
    t.setOrigin(t.getOrigin() + t.getBasis() * to_bt(b.com));
    b.rb->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between its interpolation transform
    // and its world transform. Closing the gap makes the move a teleport; leaving it open makes
    // the body sweep to the new pose during the next step.
    if (teleport) {
        b.rb->setInterpolationWorldTransform(t);
        b.rb->setInterpolationLinearVelocity(b.rb->getLinearVelocity());
        b.rb->setInterpolationAngularVelocity(b.rb->getAngularVelocity());
    }
    // A disabled body has no broadphase handle; its bounds are computed when it is added again.
    if (b.rb->getBroadphaseHandle()) world.updateSingleAabb(b.rb.get());
    if (b.enabled && b.moving()) {
        b.rb->activate(true);
        touch(static_cast<uint32_t>(&b - bodies.data()));
    }
    // Comes last, since the trigger poses are derived from the transform set above.
    sync_triggers(b);
}

void PhysicsWorld::Impl::sync_triggers(const BodySlot& b) {
    if (b.triggers.empty()) return;
    // Trigger objects are separate from the rigid body and are placed from the body's origin, not
    // its centre of mass, because a shape's local pose is given in body space.
    btTransform origin = to_bt(body_pose(b));
    for (uint32_t s : b.triggers) {
        btCollisionObject* o = shapes[s].trigger.get();
        o->setWorldTransform(origin * to_bt(shapes[s].def.local));
        if (o->getBroadphaseHandle()) world.updateSingleAabb(o);
    }
}

int PhysicsWorld::Impl::category(const BodySlot& b) const {
    if (b.type == BodyType::Static) return kCatStatic;
    return b.kinematic ? kCatKinematic : kCatDynamic;
}

// Needs the body's transform and trigger poses to be set already, because the broadphase bounds
// are taken from them. Static bodies get broadphase proxies only; moving ones join Bullet's lists
// and this class's own.
void PhysicsWorld::Impl::add_to_world(uint32_t slot) {
    BodySlot& b = bodies[slot];
    b.clean_stamp = step_stamp;  // new pairs carry no algorithm until the next step
    int cat = category(b);
    if (b.type == BodyType::Static) {
        // Marked as asleep so that a static body does not count as the awake side of a pair.
        b.rb->setActivationState(ISLAND_SLEEPING);
        add_still_object(*b.rb, cat);
        for (uint32_t s : b.triggers)
            add_still_object(*shapes[s].trigger, kCatStaticTrigger);
        return;
    }
    world.addRigidBody(b.rb.get(), cat, category_mask(cat));
    // addRigidBody leaves the gravity of a body flagged BT_DISABLE_WORLD_GRAVITY as it was, so
    // zero is written here explicitly.
    if (!b.use_gravity) b.rb->setGravity(btVector3(0, 0, 0));
    for (uint32_t s : b.triggers)
        world.addCollisionObject(shapes[s].trigger.get(), kCatMovingTrigger,
                                 category_mask(kCatMovingTrigger));
    set_kinematic_listed(slot, b.kinematic);
    set_triggers_listed(slot, true);
    touch(slot);
    sync_vehicle(slot);
}

// Undoes add_to_world and must take the same branch, so the body's type may not change in between.
// The slot, its shapes and its Bullet objects stay intact for adding it again.
void PhysicsWorld::Impl::remove_from_world(uint32_t slot) {
    BodySlot& b = bodies[slot];
    if (b.type == BodyType::Static) {
        for (uint32_t s : b.triggers)
            remove_still_object(*shapes[s].trigger);
        remove_still_object(*b.rb);
        return;
    }
    // The vehicle's action works on this body, so it leaves the world before the body does.
    if (b.vehicle >= 0 && vehicles[static_cast<size_t>(b.vehicle)].in_world) {
        VehicleSlot& v = vehicles[static_cast<size_t>(b.vehicle)];
        world.removeAction(v.vehicle.get());
        v.in_world = false;
    }
    set_kinematic_listed(slot, false);
    set_triggers_listed(slot, false);
    for (uint32_t s : b.triggers)
        world.removeCollisionObject(shapes[s].trigger.get());
    world.removeRigidBody(b.rb.get());
}

// The list holds shape indices, not body slots. Listing twice or unlisting something absent does
// nothing, and erasing keeps the order of the rest, which keeps the results repeatable.
void PhysicsWorld::Impl::set_triggers_listed(uint32_t slot, bool listed) {
    for (uint32_t s : bodies[slot].triggers) {
        auto it = std::find(moving_triggers.begin(), moving_triggers.end(), s);
        if (listed && it == moving_triggers.end()) moving_triggers.push_back(s);
        if (!listed && it != moving_triggers.end()) moving_triggers.erase(it);
    }
}

// Objects added this way are found through the broadphase alone, so Bullet's loops over its object
// list do not spend time on them. They must be taken out with remove_still_object, not with the
// world's own removal calls.
void PhysicsWorld::Impl::add_still_object(btCollisionObject& o, int cat) {
    // What btCollisionWorld::addCollisionObject does, less the list.
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    o.setBroadphaseHandle(broadphase.createProxy(lo, hi, o.getCollisionShape()->getShapeType(), &o,
                                                 cat, category_mask(cat), &dispatcher));
}

void PhysicsWorld::Impl::remove_still_object(btCollisionObject& o) {
    btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    // No handle means the object is already out, so a second removal does nothing.
    if (!proxy) return;
    // The cached pairs give up their collision algorithms before the proxy they point to is
    // destroyed. The handle is then cleared because place_body and sync_triggers use it to tell
    // whether the object is in the broadphase.
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    broadphase.destroyProxy(proxy, &dispatcher);
    o.setBroadphaseHandle(nullptr);
}

void PhysicsWorld::Impl::set_kinematic_listed(uint32_t slot, bool listed) {
    auto it = std::find(kinematic_slots.begin(), kinematic_slots.end(), slot);
    if (listed && it == kinematic_slots.end()) kinematic_slots.push_back(slot);
    if (!listed && it != kinematic_slots.end()) kinematic_slots.erase(it);
}

// --- PhysicsWorld: world ---

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here and not in the header, because unique_ptr needs the complete Impl to destroy it.
PhysicsWorld::~PhysicsWorld() = default;

// Bodies out of the world are updated as well as sleeping ones; those with their own gravity
// switched off keep zero.
void PhysicsWorld::set_gravity(Vec3 g) {
    if (!finite(g)) return;
    impl_->world.setGravity(to_bt(g));
    // The world only updates awake bodies; sleeping ones must get it too.
    for (BodySlot& b : impl_->bodies)
        if (b.alive && b.moving() && b.use_gravity) b.rb->setGravity(to_bt(g));
}

Vec3 PhysicsWorld::gravity() const {
    return from_bt(impl_->world.getGravity());
}

// The order matters: pending removals leave first, vehicles act, the awake bodies and their
// velocities are recorded, Bullet steps, triggers follow their bodies, and only then are the
// events collected. A zero, negative or non-finite dt does nothing, not even the removals.
void PhysicsWorld::step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    Impl& m = *impl_;
    m.flush_removals();
    m.last_dt = dt;
    m.vehicles_before_step(dt);
    // Collision begin reports the velocities of the moment before the impact; which bodies
    // are awake now decides which pairs Bullet looks at in the step. Awake now can only be
    // those it simulated in the last step, those changed since and the kinematic ones.
    ++m.step_stamp;
    // Two entries per slot: slot 3 keeps its linear velocity at 6 and its angular velocity at 7.
    // The array only grows, so entries of slots not in `active` may be left from earlier steps.
    if (m.velocity_before.size() < 2 * m.bodies.size())
        m.velocity_before.resize(2 * m.bodies.size());
    m.active.clear();
    // The three lists may name the same slot, or one whose body has been removed or put to sleep
    // since. active_step lets each body in once per step, and the other checks drop the stale
    // entries.
    auto look_at = [&](uint32_t slot) {
        BodySlot& b = m.bodies[slot];
        if (!b.alive || !b.enabled || !b.moving() || b.active_step == m.step_stamp ||
            !b.rb->isActive())
            return;
        b.active_step = m.step_stamp;
        m.velocity_before[2 * slot] = b.rb->getLinearVelocity();
        m.velocity_before[2 * slot + 1] = b.rb->getAngularVelocity();
        m.active.push_back(slot);
    };
    for (uint32_t slot : m.simulated)
        look_at(slot);
    for (uint32_t slot : m.touched)
        look_at(slot);
    for (uint32_t slot : m.kinematic_slots)
        look_at(slot);
#ifndef NDEBUG
    // What the lists above cannot miss without the step going wrong: every awake body.
    for (uint32_t i = 0; i < m.bodies.size(); ++i) {
        const BodySlot& b = m.bodies[i];
        if (b.alive && b.enabled && b.moving() && b.rb->isActive() &&
            b.active_step != m.step_stamp) {
            std::fprintf(stderr, "physics: body %u is awake but not listed\n", i);
            std::abort();
        }
    }
#endif
    m.touched.clear();
    // Cleared just before the step, which fills it again; the loops above needed the list of the
    // previous step.
    m.simulated.clear();
    // With zero substeps allowed, Bullet takes dt as it is and runs exactly one step of that
    // length, without carrying time over or interpolating.
    m.world.stepSimulation(dt, 0, dt);
    m.simulated_ids.clear();
    for (uint32_t slot : m.simulated) {
        const BodySlot& b = m.bodies[slot];
        // Kinematic bodies are not reported, as their poses come from the caller; place_body has
        // already moved their triggers.
        if (!b.alive || b.kinematic) continue;
        if (!b.triggers.empty()) m.sync_triggers(b);
        m.simulated_ids.push_back(m.body_id(slot));
    }
    m.collect_events();
}

// The next step rewrites the list behind this reference, so copy it to keep it longer.
const std::vector<BodyId>& PhysicsWorld::simulated_bodies() const {
    return impl_->simulated_ids;
}

std::vector<ContactEvent> PhysicsWorld::take_events() {
    std::vector<ContactEvent> out;
    // Swapping hands the events over without copying and leaves the internal list empty, so each
    // event is delivered once.
    out.swap(impl_->events);
    return out;
}

void PhysicsWorld::set_lean_step(bool on) {
    impl_->world.lean = on;
}

void PhysicsWorld::set_report_collision_stay(bool on) {
    impl_->report_collision_stay = on;
}

// Writes both halves of the table, since PairFilter looks at the first object's mask alone. For
// layers 2 and 5, bit 5 changes in the mask of layer 2 and bit 2 in that of layer 5.
void PhysicsWorld::set_layers_collide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    auto& mask = impl_->layer_mask;
    auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    if (collide) {
        mask[ua] |= 1u << b;
        mask[ub] |= 1u << a;
    } else {
        mask[ua] &= ~(1u << b);
        mask[ub] &= ~(1u << a);
        // The filter is asked when a pair forms, so pairs already in the cache must be checked
        // again for the ban to reach them.
        impl_->refilter_pairs();
    }
}

bool PhysicsWorld::layers_collide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (impl_->layer_mask[static_cast<size_t>(a)] >> b) & 1u;
}

// --- bodies ---

BodyId PhysicsWorld::create_body(const BodyDef& def, std::string* error) {
    if (std::string e = validate_body(def); !e.empty()) {
        fail(error, std::move(e));
        return {};
    }
    Impl& m = *impl_;
    // Bodies removed before (the old scene of a load) leave Bullet first, while few pairs
    // remain.
    m.flush_removals();
    // A removed body's slot is on the free list at once, while traces of it may remain elsewhere,
    // so this and the flush above must run before a slot is reused.
    m.forget_freed_slots();
    uint32_t slot;
    if (!m.free_bodies.empty()) {
        slot = take_free_slot(m.free_bodies);
    } else {
        slot = static_cast<uint32_t>(m.bodies.size());
        // Growing may move the whole array, so a BodySlot pointer or reference must not be held
        // across create_body.
        m.bodies.emplace_back();
    }
    BodySlot& b = m.bodies[slot];
    // The generation outlives the reset of the slot and goes up by one: handles of generation 4
    // stop matching when the slot is reused as 5.
    uint32_t generation = b.generation + 1;
    b = BodySlot{};
    b.generation = generation;
    b.alive = true;
    b.type = def.type;
    // The kinematic flag counts for dynamic bodies only; on other types it is dropped without an
    // error.
    b.kinematic = def.type == BodyType::Dynamic && def.kinematic;
    b.enabled = def.enabled;
    b.use_gravity = def.use_gravity;
    b.allow_sleep = def.allow_sleep;
    b.mass = def.type == BodyType::Dynamic ? def.mass : 0.0f;
    b.layer = def.layer;
    b.user_data = def.user_data;

    // Starts with zero mass and an empty shape, because shapes are added later through add_shape;
    // update_mass below then sets the mass for the type.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &m.empty_shape);
    info.m_linearDamping = def.linear_damping;
    info.m_angularDamping = def.angular_damping;
    b.rb = std::make_unique<btRigidBody>(info);
    // PairFilter and the event code find their way back from a Bullet object to its slot through
    // this index, so it must stay equal to the slot.
    b.rb->setUserIndex(static_cast<int>(slot));
    b.rb->setUserIndex2(-1);
    b.rb->setUserIndex3(def.layer);
    if (b.kinematic)
        b.rb->setCollisionFlags(b.rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (!b.use_gravity) b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // A kinematic body must not fall asleep, or Bullet would stop following the poses it is given.
    if (b.moving() && (!b.allow_sleep || b.kinematic))
        b.rb->forceActivationState(DISABLE_DEACTIVATION);

    Quat q = def.pose.rotation.normalized();
    m.update_mass(b);
    m.place_body(b, {def.pose.position, q}, true);
    // Starting velocities are ignored for kinematic bodies, whose velocity follows from their
    // movement.
    if (b.moving() && !b.kinematic) {
        b.rb->setLinearVelocity(to_bt(def.linear_velocity));
        b.rb->setAngularVelocity(to_bt(def.angular_velocity));
    }
    // A body created disabled is complete but stays out of the world until set_enabled puts it in.
    if (b.enabled) m.add_to_world(slot);
    return m.body_id(slot);
}

// The overlaps are ended first, while the body and its shapes still exist. After that the vehicle
// goes before the rigid body it uses, and an enabled body is retired before its Bullet objects are
// released. A stale handle does nothing.
void PhysicsWorld::remove_body(BodyId id) {
    Impl& m = *impl_;
    BodySlot* b = m.body(id);
    if (!b) return;
    m.end_pairs_of_body(id.index);
    if (b->vehicle >= 0) m.destroy_vehicle(static_cast<uint32_t>(b->vehicle));
    // Out of Bullet with the others removed before the next step or query (a scene unload
    // removes thousands at once).
    if (b->enabled) m.retire(id.index);
    for (uint32_t s : b->triggers) {
        m.shapes[s].release();
        give_free_slot(m.free_shapes, s);
    }
    // Released from user to used: the rigid body points to its compound, and the compound to the
    // solid shapes freed after it.
    b->rb.reset();
    b->compound.reset();
    for (uint32_t s : b->solids) {
        m.shapes[s].release();
        give_free_slot(m.free_shapes, s);
    }
    // This alone makes existing handles invalid; the generation goes up only when create_body
    // reuses the slot.
    b->alive = false;
    // A body still in Bullet's world keeps its lists until it leaves it (flush_removals).
    if (!b->enabled)
        b->free_lists();
    else {
        // Swapping with an empty vector gives the memory back, which clear() would not.
        std::vector<uint32_t>().swap(b->solids);
        std::vector<uint32_t>().swap(b->triggers);
    }
    give_free_slot(m.free_bodies, id.index);
    m.slots_freed = true;
}

bool PhysicsWorld::is_valid(BodyId id) const {
    return impl_->body(id) != nullptr;
}

// Setting the current state again does nothing. On disabling, exit events are produced before the
// objects leave the world; a disabled body keeps its shapes, settings and pose and can still be
// moved.
void PhysicsWorld::set_enabled(BodyId id, bool enabled) {
    Impl& m = *impl_;
    BodySlot* b = m.body(id);
    if (!b || b->enabled == enabled) return;
    if (!enabled) {
        m.end_pairs_of_body(id.index);
        m.remove_from_world(id.index);
        b->enabled = false;
    } else {
        b->enabled = true;
        m.add_to_world(id.index);
        m.sync_triggers(*b);
        if (b->moving()) b->rb->activate(true);
    }
}

bool PhysicsWorld::is_enabled(BodyId id) const {
    const BodySlot* b = impl_->body(id);
    return b && b->enabled;
}

Pose PhysicsWorld::pose(BodyId id) const {
    const BodySlot* b = impl_->body(id);
    return b ? impl_->body_pose(*b) : Pose{};
}

// Non-finite input is ignored as a whole, so neither half of a bad pose is applied.
void PhysicsWorld::set_pose(BodyId id, const Pose& pose) {
    BodySlot* b = impl_->body(id);
    if (!b || !finite(pose.position) || !finite(pose.rotation)) return;
    impl_->place_body(*b, {pose.position, pose.rotation.normalized()}, true);
}

void PhysicsWorld::move_kinematic(BodyId id, const Pose& pose) {
    BodySlot* b = impl_->body(id);
    if (!b || !finite(pose.position) || !finite(pose.rotation)) return;
    // Only a kinematic body keeps its old interpolation transform, from which Bullet derives the
    // velocity that pushes others: 0.1 m in a step of 0.02 s gives 5 m/s. A body that is not
    // kinematic is simply teleported.
    impl_->place_body(*b, {pose.position, pose.rotation.normalized()}, !b->kinematic);
}

BodyType PhysicsWorld::type(BodyId id) const {
    const BodySlot* b = impl_->body(id);
    return b ? b->type : BodyType::Static;
}

void PhysicsWorld::set_kinematic(BodyId id, bool kinematic) {
    Impl& m = *impl_;
    BodySlot* b = m.body(id);
    if (!b || !b->moving() || b->kinematic == kinematic) return;
    // The broadphase category changes, so the body goes out of the world and back in.
    if (b->enabled) m.remove_from_world(id.index);
    // Must be set before update_mass and add_to_world below, since the broadphase category is
    // chosen from it.
    b->kinematic = kinematic;
    btRigidBody& rb = *b->rb;
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    // Without this, an earlier unfinished move_kinematic would leave a gap that Bullet could turn
    // into velocity.
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    m.update_mass(*b);
    // The forced call is needed because the plain setActivationState does not leave
    // DISABLE_DEACTIVATION, and a body that becomes dynamic again could then never sleep.
    rb.forceActivationState(kinematic || !b->allow_sleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rb.activate(true);
    if (b->enabled) m.add_to_world(id.index);
}

bool PhysicsWorld::is_kinematic(BodyId id) const {
    const BodySlot* b = impl_->body(id);
    return b && b->kinematic;
}

// Accepted for kinematic bodies too: the value is kept in the slot and is there when the body
// becomes dynamic again.
void PhysicsWorld::set_mass(BodyId id, float kg) {
    BodySlot* b = impl_->body(id);
    if (!b || !b->moving() || !(kg > 0) || !std::isfinite(kg)) return;
    b->mass = kg;
    impl_->update_mass(*b);
    b->rb->activate(true);
}

float PhysicsWorld::mass(BodyId id) const {
    const BodySlot* b = impl_->body(id);
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::set_center_of_mass(BodyId id, Vec3 local) {
    BodySlot* b = impl_->body(id);
    if (!b || !b->moving() || !finite(local)) return;
    // The pose must be read before `com` changes, because body_pose subtracts it. With Bullet's
    // position at y = 3 and com at y = 1 the origin is 2; after changing com to 0 it would read 3,
    // and the body would jump by 1 m.
    Pose pose = impl_->body_pose(*b);
    b->auto_com = false;
    b->com = local;
    impl_->rebuild_shape(id.index, pose);
}

void PhysicsWorld::reset_center_of_mass(BodyId id) {
    BodySlot* b = impl_->body(id);
    if (!b || !b->moving()) return;
    // Read first for the same reason as in set_center_of_mass: the rebuild may change `com`, and
    // the origin must stay where it is.
    Pose pose = impl_->body_pose(*b);
    b->auto_com = true;
    impl_->rebuild_shape(id.index, pose);
}

Vec3 PhysicsWorld::center_of_mass(BodyId id) const {
    const BodySlot* b = impl_->body(id);
    return b ? b->com : Vec3{};
}

Vec3 PhysicsWorld::world_center_of_mass(BodyId id) const {
    const BodySlot* b = impl_->body(id);
    return b ? from_bt(b->rb->getCenterOfMassPosition()) : Vec3{};
}

void PhysicsWorld::set_use_gravity(BodyId id, bool use) {
    BodySlot* b = impl_->body(id);
    if (!b || !b->moving() || b->use_gravity == use) return;
    b->use_gravity = use;
    btRigidBody& rb = *b->rb;
    // Both parts are needed: the flag decides whether the world hands its gravity to the body
    // later, and setGravity replaces the value the body applies now.
    if (use) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(impl_->world.getGravity());
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    rb.activate(true);
}

bool PhysicsWorld::uses_gravity(BodyId id) const {
    const BodySlot* b = impl_->body(id);
    return b && b->use_gravity;
}

// Both values are set or neither is: one bad value leaves the damping unchanged.
void PhysicsWorld::set_damping(BodyId id, float linear, float angular) {
    BodySlot* b = impl_->body(id);
    if (!b || !(linear >= 0) || !(angular >= 0) || !std::isfinite(linear) ||
        !std::isfinite(angular))
        return;
    b->rb->setDamping(linear, angular);
}

Vec3 PhysicsWorld::linear_velocity(BodyId id) const {
    const BodySlot* b = impl_->body(id);
    return b ? from_bt(b->rb->getLinearVelocity()) : Vec3{};
}

// Ignored for static and kinematic bodies. Waking comes with it, since a sleeping body would not
// be moved by its new velocity.
void PhysicsWorld::set_linear_velocity(BodyId id, Vec3 v) {
    BodySlot* b = impl_->body(id);
    if (!b || !b->moving() || b->kinematic || !finite(v)) return;
    b->rb->setLinearVelocity(to_bt(v));
    b->rb->activate(true);
}

Vec3 PhysicsWorld::angular_velocity(BodyId id) const {
    const BodySlot* b = impl_->body(id);
    return b ? from_bt(b->rb->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::set_angular_velocity(BodyId id, Vec3 w) {
    BodySlot* b = impl_->body(id);
    if (!b || !b->moving() || b->kinematic || !finite(w)) return;
    b->rb->setAngularVelocity(to_bt(w));
    b->rb->activate(true);
}

Vec3 PhysicsWorld::point_velocity(BodyId id, Vec3 p) const {
    const BodySlot* b = impl_->body(id);
    if (!b) return {};
    // Bullet wants the point relative to the centre of mass, in world axes, and adds the spin's
    // share to the linear velocity. Spinning at 2 rad/s about +y, a point 3 m along +x moves at 6
    // m/s along -z.
    return from_bt(b->rb->getVelocityInLocalPoint(to_bt(p) - b->rb->getCenterOfMassPosition()));
}

// A force is gathered and acts over the next step, while an impulse changes the velocity at once.
// On 2 kg, 10 N over a step of 0.02 s adds 0.1 m/s; 10 N·s adds 5 m/s immediately.
void PhysicsWorld::add_force(BodyId id, Vec3 f, ForceMode mode) {
    BodySlot* b = impl_->body(id);
    if (!b || !b->moving() || b->kinematic || !finite(f)) return;
    if (mode == ForceMode::Force)
        b->rb->applyCentralForce(to_bt(f));
    else
        b->rb->applyCentralImpulse(to_bt(f));
    b->rb->activate(true);
}

void PhysicsWorld::add_force_at(BodyId id, Vec3 f, Vec3 p, ForceMode mode) {
    BodySlot* b = impl_->body(id);
    if (!b || !b->moving() || b->kinematic || !finite(f) || !finite(p)) return;
    // The arm from the centre of mass in world axes; its cross product with the force gives the
    // torque, so a point at the centre causes no spin.
    btVector3 rel = to_bt(p) - b->rb->getCenterOfMassPosition();
    if (mode == ForceMode::Force)
        b->rb->applyForce(to_bt(f), rel);
    else
        b->rb->applyImpulse(to_bt(f), rel);
    b->rb->activate(true);
}

void PhysicsWorld::add_torque(BodyId id, Vec3 t, ForceMode mode) {
    BodySlot* b = impl_->body(id);
    if (!b || !b->moving() || b->kinematic || !finite(t)) return;
    if (mode == ForceMode::Force)
        b->rb->applyTorque(to_bt(t));
    else
        b->rb->applyTorqueImpulse(to_bt(t));
    b->rb->activate(true);
}

namespace {
// The push of an explosion at `source` (the centre lowered by `upwards`) on a body whose
// centre of mass is `d` from the centre: away from the source, fading to 0 at the radius.
bool explosion_push(Vec3 com, Vec3 center, Vec3 source, float radius, float force, Vec3* out) {
    // The fading uses the distance to the centre, the direction uses the lowered source. With
    // radius 10 and force 100, a body 2.5 away gets 75, and one exactly at the radius gets 0.
    const float d = distance(com, center);
    if (d > radius) return false;
    Vec3 dir = normalize(com - source);
    // A centre of mass right at the source has no direction away from it, so it is pushed straight
    // up.
    if (dir == Vec3{}) dir = Vec3::up();
    *out = dir * (force * (1.0f - d / radius));
    return true;
}
}  // namespace

void PhysicsWorld::add_explosion_force(Vec3 center, float radius, float force, float upwards,
                                       ForceMode mode) {
    if (!finite(center) || !(radius > 0) || !std::isfinite(force) || !std::isfinite(upwards))
        return;
    // Goes through the slots in index order and leaves it to the overload for one body to skip
    // those that are disabled, static, kinematic or out of reach.
    for (uint32_t i = 0; i < impl_->bodies.size(); ++i)
        if (impl_->bodies[i].alive)
            add_explosion_force(impl_->body_id(i), center, radius, force, upwards, mode);
}

void PhysicsWorld::add_explosion_force(BodyId id, Vec3 center, float radius, float force,
                                       float upwards, ForceMode mode) {
    if (!finite(center) || !(radius > 0) || !std::isfinite(force) || !std::isfinite(upwards))
        return;
    BodySlot* b = impl_->body(id);
    // Unlike add_force, this also skips disabled bodies, so the world-wide call leaves no force on
    // a body that is out of the simulation.
    if (!b || !b->enabled || !b->moving() || b->kinematic) return;
    Vec3 f;
    // Lowering the source adds lift: with the centre at the origin and `upwards` 1, a body at (1,
    // 0, 0) is pushed along (1, 1, 0), 45 degrees upwards.
    const Vec3 source = center - Vec3::up() * upwards;
    if (!explosion_push(from_bt(b->rb->getCenterOfMassPosition()), center, source, radius, force,
                        &f))
        return;
    if (mode == ForceMode::Force)
        b->rb->applyCentralForce(to_bt(f));
    else
        b->rb->applyCentralImpulse(to_bt(f));
    b->rb->activate(true);
}

bool PhysicsWorld::is_sleeping(BodyId id) const {
    const BodySlot* b = impl_->body(id);
    // Static bodies carry the same sleeping state from add_to_world, so moving() is tested to keep
    // them from reading as asleep.
    return b && b->moving() && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::wake_up(BodyId id) {
    BodySlot* b = impl_->body(id);
    if (b && b->moving()) b->rb->activate(true);
}

void PhysicsWorld::set_layer(BodyId id, int layer) {
    Impl& m = *impl_;
    BodySlot* b = m.body(id);
    if (!b || layer < 0 || layer >= kLayerCount || b->layer == layer) return;
    // The filter judges pairs as they form, so the body leaves and re-enters the world to have its
    // pairs formed under the new layer.
    if (b->enabled) m.remove_from_world(id.index);
    b->layer = layer;
    b->rb->setUserIndex3(layer);
    // PairFilter reads the layer from each object, so the triggers must carry the same one as
    // their body.
    for (uint32_t s : b->triggers)
        m.shapes[s].trigger->setUserIndex3(layer);
    if (b->enabled) m.add_to_world(id.index);
}

int PhysicsWorld::layer(BodyId id) const {
    const BodySlot* b = impl_->body(id);
    return b ? b->layer : 0;
}

void PhysicsWorld::set_user_data(BodyId id, uint64_t data) {
    if (BodySlot* b = impl_->body(id)) b->user_data = data;
}

// A stale handle reads as 0, just like a body whose data is 0; use is_valid to tell them apart.
uint64_t PhysicsWorld::user_data(BodyId id) const {
    const BodySlot* b = impl_->body(id);
    return b ? b->user_data : 0;
}

}  // namespace bw
