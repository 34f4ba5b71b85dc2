// Ray, line and sphere queries. Rays skip trigger shapes unless asked (Bullet's rays hit
// objects without contact response too), and objects whose layer is not in the mask.
#include <algorithm>

#include "platform/physics/physics_world_impl.h"

namespace bw {

namespace {

// Shared filter of the ray and sphere callbacks. A negative user index means the object stands for
// no body slot: kRemovedObject is -2, and Bullet's own default is -1. Index 2 is negative on a
// body's own object, so only trigger objects depend on the `triggers` flag.
bool wanted(const btCollisionObject* o, uint32_t mask, bool triggers) {
    if (o->getUserIndex() < 0) return false;
    if (!(mask & layer_bit(o->getUserIndex3()))) return false;
    return triggers || o->getUserIndex2() < 0;
}

// Replaces Bullet's group and mask test with wanted(), so the broadphase categories play no part
// in what a ray can hit.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, uint32_t m, bool t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
    uint32_t mask;
    bool triggers;
    // Belongs to the closest hit in the end: Bullet reports a result only if it is no farther than
    // the best so far, so the last write wins. Stays -1 when the hit carries no shape info.
    int child = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        // A compound reports the child it hit as the "triangle" index.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }
};

}  // namespace

// Casts a segment of length `reach` along the unit direction, then maps the closest object back to
// body and shape slots through its user indices.
std::optional<RayHit> PhysicsWorld::ray_cast(Vec3 origin, Vec3 direction, float max_distance,
                                             uint32_t mask, bool hit_triggers) const {
    impl_->flush_removals();  // removed bodies are never hit
    const Impl& m = *impl_;
    Vec3 dir = normalize(direction);
    // The negated comparison turns away NaN as well as zero and negative lengths, while infinity
    // passes and is given a finite reach below.
    if (!finite(origin) || !finite(dir) || dir == Vec3{} || !(max_distance > 0)) return {};
    float reach = max_distance;
    if (!std::isfinite(reach)) {
        // An unlimited ray ends just past the farthest corner of everything in the world.
        btVector3 lo, hi;
        m.broadphase.getBroadphaseAabb(lo, hi);
        reach = 1.0f;
        // The bits of c pick the corner: c = 5 takes hi.x, lo.y, hi.z. With bounds from -10 to 10
        // on each axis and the origin at 0, the farthest corner is about 17.3 away, so the reach
        // is about 18.3.
        for (int c = 0; c < 8; ++c) {
            Vec3 corner{c & 1 ? hi.x() : lo.x(), c & 2 ? hi.y() : lo.y(), c & 4 ? hi.z() : lo.z()};
            reach = std::max(reach, distance(origin, corner) + 1.0f);
        }
    }
    btVector3 from = to_bt(origin), to = to_bt(origin + dir * reach);
    RayCallback cb(from, to, mask, hit_triggers);
    m.world.rayTest(from, to, cb);
    if (!cb.hasHit()) return {};
    const btCollisionObject* o = cb.m_collisionObject;
    auto body_slot = static_cast<uint32_t>(o->getUserIndex());
    const BodySlot& b = m.bodies[body_slot];
    RayHit hit;
    hit.body = m.body_id(body_slot);
    hit.body_user_data = b.user_data;
    // A trigger is an object of its own and names its shape slot directly; a solid has to be found
    // through the compound's child index.
    if (o->getUserIndex2() >= 0) {
        hit.shape = m.shape_id(static_cast<uint32_t>(o->getUserIndex2()));
    } else if (!b.solids.empty()) {
        auto c = static_cast<size_t>(cb.child);
        // Works because `solids` keeps the compound's child order; an index outside the list falls
        // back to the first solid.
        hit.shape = m.shape_id(cb.child >= 0 && c < b.solids.size() ? b.solids[c] : b.solids[0]);
    }
    if (const ShapeSlot* s = m.shape(hit.shape)) hit.shape_user_data = s->def.user_data;
    hit.point = from_bt(cb.m_hitPointWorld);
    hit.normal = normalize(from_bt(cb.m_hitNormalWorld));
    // The fraction runs from 0 to 1 over the segment: 0.25 with a reach of 50 is a distance of
    // 12.5.
    hit.distance = cb.m_closestHitFraction * reach;
    return hit;
}

std::optional<RayHit> PhysicsWorld::line_cast(Vec3 from, Vec3 to, uint32_t mask,
                                              bool hit_triggers) const {
    float len = distance(from, to);
    // Coincident points give no direction to cast along, so they never hit.
    if (!(len > 0)) return {};
    return ray_cast(from, to - from, len, mask, hit_triggers);
}

// Tests a temporary sphere object, never added to the world, against the objects whose bounds it
// meets, and returns each touched body once, in ascending slot order.
std::vector<BodyId> PhysicsWorld::overlap_sphere(Vec3 center, float radius, uint32_t mask,
                                                 bool hit_triggers) const {
    impl_->flush_removals();
    const Impl& m = *impl_;
    std::vector<BodyId> out;
    if (!finite(center) || !(radius > 0) || !std::isfinite(radius)) return out;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(center)));

    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        uint32_t mask = 0;
        bool triggers = false;
        std::vector<uint32_t> slots;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                          triggers);
        }
        btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            // A positive distance is a gap between the surfaces; exact touching, at 0, counts as
            // overlap.
            if (p.getDistance() > 0) return 0;
            // The probe may be either side of the contact, so the body is whichever side is not
            // the probe.
            const btCollisionObject* o = a->getCollisionObject() == probe ? b->getCollisionObject()
                                                                          : a->getCollisionObject();
            slots.push_back(static_cast<uint32_t>(o->getUserIndex()));
            return 0;
        }
    } cb;
    cb.probe = &probe;
    cb.mask = mask;
    cb.triggers = hit_triggers;
    // Bullet declares contactTest non-const, while this query is const.
    const_cast<LeanDynamicsWorld&>(m.world).contactTest(&probe, cb);
    // A body is listed once per contact point, and its triggers add more entries; unique() drops
    // only adjacent repeats, hence the sort: 7, 3, 7 becomes 3, 7.
    std::sort(cb.slots.begin(), cb.slots.end());
    cb.slots.erase(std::unique(cb.slots.begin(), cb.slots.end()), cb.slots.end());
    for (uint32_t s : cb.slots)
        out.push_back(m.body_id(s));
    return out;
}

}  // namespace bw
