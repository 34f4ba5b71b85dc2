// Shapes: validation, Bullet shapes, and a body's collision shape and mass properties.
//
// A body's solid shapes form one compound whose origin is the centre of mass: Bullet puts
// the centre of mass at a rigid body's origin, so the children are shifted by -com and the
// rigid body's transform is the body's pose moved by +com. A single shape sitting exactly
// on the centre of mass is used directly, without the compound. Trigger shapes are
// separate collision objects without contact response that follow the body's pose.
#include <algorithm>
#include <cstdio>

#include "platform/physics/physics_world_impl.h"

namespace bw {

// Takes full edge lengths and stores halves: a size of (2, 1, 4) becomes half extents (1, 0.5, 2).
ShapeDef box_shape(Vec3 size, Vec3 center) {
    ShapeDef d;
    d.type = ShapeType::Box;
    d.half_extents = size * 0.5f;
    d.local.position = center;
    return d;
}

ShapeDef sphere_shape(float radius, Vec3 center) {
    ShapeDef d;
    d.type = ShapeType::Sphere;
    d.radius = radius;
    d.local.position = center;
    return d;
}

// The height runs from tip to tip with both round caps included; make_shape takes the caps off
// again to get the cylinder part.
ShapeDef capsule_shape(float radius, float height, Vec3 center) {
    ShapeDef d;
    d.type = ShapeType::Capsule;
    d.radius = radius;
    d.height = height;
    d.local.position = center;
    return d;
}

ShapeDef hull_shape(std::vector<Vec3> points) {
    ShapeDef d;
    d.type = ShapeType::ConvexHull;
    d.points = std::move(points);
    return d;
}

namespace {

Vec3 abs3(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

std::string vec_text(Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%g, %g, %g", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

std::string num_text(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Whether the points span a volume (not all on one plane, line or point).
bool spans_volume(const std::vector<Vec3>& p) {
    // Needs at least one point; validate_shape has checked for four by the time it calls this.
    Vec3 lo = p[0], hi = p[0];
    for (Vec3 v : p) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    float size = length(hi - lo);
    if (size <= 0) return false;
    // The tolerance grows with the cloud, so small and large hulls are judged alike: a bounding
    // diagonal of 2 gives 0.000002.
    float eps = 1e-6f * size;
    size_t i1 = 0;
    // The point farthest from p[0] gives the longest base edge, which keeps the cross products
    // below well conditioned.
    for (size_t i = 1; i < p.size(); ++i)
        if (distance(p[i], p[0]) > distance(p[i1], p[0])) i1 = i;
    Vec3 e1 = p[i1] - p[0];
    size_t i2 = 0;
    float best = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        // This length is |e1| times the point's distance from the line along e1. Comparing the
        // best one with eps * |e1| therefore asks whether any point is more than eps off that
        // line.
        float a = length(cross(e1, p[i] - p[0]));
        if (a > best) best = a, i2 = i;
    }
    if (best <= eps * length(e1)) return false;
    // With a unit normal the dot product is the distance from the plane. For (0,0,0), (1,0,0),
    // (0,1,0) and (0,0,1) the normal is (0,0,1), and the last point lies 1 away from the plane, so
    // the points span a volume.
    Vec3 n = normalize(cross(e1, p[i2] - p[0]));
    for (Vec3 v : p)
        if (std::fabs(dot(v - p[0], n)) > eps) return true;
    return false;
}

}  // namespace

// Returns the first problem found, or an empty string for a usable shape. Conditions written as
// !(x > 0) also catch NaN. A negative scale passes: it mirrors a hull and makes no difference to
// the other types.
std::string validate_shape(const ShapeDef& d) {
    if (!finite(d.scale) || d.scale.x == 0 || d.scale.y == 0 || d.scale.z == 0)
        return "shape: scale must be finite and non-zero (got " + vec_text(d.scale) + ")";
    if (!finite(d.local.position) || !finite(d.local.rotation))
        return "shape: local pose is not a finite number";
    const Quat& q = d.local.rotation;
    // A squared length below 1e-12 means a quaternion shorter than 0.000001, too short to
    // normalise reliably. Longer ones need not be unit length, since add_shape normalises them.
    if (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w < 1e-12f)
        return "shape: local rotation quaternion is zero";
    if (!(d.friction >= 0) || !std::isfinite(d.friction))
        return "shape: friction must be >= 0 (got " + num_text(d.friction) + ")";
    // No isfinite is needed, because the upper bound already excludes infinity.
    if (!(d.restitution >= 0 && d.restitution <= 1))
        return "shape: restitution must be 0..1 (got " + num_text(d.restitution) + ")";
    switch (d.type) {
        case ShapeType::Box: {
            Vec3 h = d.half_extents;
            if (!finite(h) || !(h.x > 0 && h.y > 0 && h.z > 0))
                return "box shape: half extents must be positive (got " + vec_text(h) + ")";
            break;
        }
        case ShapeType::Sphere:
            if (!(d.radius > 0) || !std::isfinite(d.radius))
                return "sphere shape: radius must be positive (got " + num_text(d.radius) + ")";
            break;
        case ShapeType::Capsule:
            if (!(d.radius > 0) || !std::isfinite(d.radius))
                return "capsule shape: radius must be positive (got " + num_text(d.radius) + ")";
            // Zero is allowed: the cylinder part is clamped to nothing and the capsule becomes a
            // sphere.
            if (!(d.height >= 0) || !std::isfinite(d.height))
                return "capsule shape: height must be >= 0 (got " + num_text(d.height) + ")";
            if (d.axis < 0 || d.axis > 2)
                return "capsule shape: axis must be 0, 1 or 2 (got " + std::to_string(d.axis) + ")";
            break;
        case ShapeType::ConvexHull:
            if (d.points.size() < 4)
                return "convex hull shape: needs at least 4 points (got " +
                       std::to_string(d.points.size()) + ")";
            // Has to come before spans_volume, whose minima, maxima and distances mean nothing
            // with NaN or infinite points.
            for (size_t i = 0; i < d.points.size(); ++i)
                if (!finite(d.points[i]))
                    return "convex hull shape: point " + std::to_string(i) + " is not finite";
            if (!spans_volume(d.points)) return "convex hull shape: points lie in one plane";
            break;
    }
    return {};
}

// Expects a definition that passed validate_shape. The volume serves as the shape's weight when
// mass is shared out, and the centroid is in the shape's own frame, before the local rotation and
// position are applied. Scale affects the size but not local.position.
std::unique_ptr<btCollisionShape> make_shape(const ShapeDef& d, float& volume, Vec3& centroid) {
    Vec3 s = abs3(d.scale);
    centroid = {};
    switch (d.type) {
        case ShapeType::Box: {
            Vec3 h = scale(d.half_extents, s);
            // A thinnest half extent of 0.05 gives a margin of 0.01; from 0.2 upward the limit of
            // 0.04 holds.
            auto box = std::make_unique<btBoxShape>(to_bt(h));
            // The margin sits inside a box; keep it small against thin boxes.
            box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
            volume = 8 * h.x * h.y * h.z;
            return box;
        }
        case ShapeType::Sphere: {
            // A sphere cannot be stretched into an ellipsoid, so the largest scale wins: radius
            // 0.5 with scale (1, 2, 0.5) becomes 1.
            float r = d.radius * std::max({s.x, s.y, s.z});
            volume = 4.0f / 3.0f * kPi * r * r * r;
            return std::make_unique<btSphereShape>(r);
        }
        case ShapeType::Capsule: {
            float along = d.axis == 0 ? s.x : (d.axis == 1 ? s.y : s.z);
            float across = d.axis == 0 ? std::max(s.y, s.z)
                                       : (d.axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
            float r = d.radius * across;
            // Bullet wants the length between the cap centres. Unscaled, radius 0.5 and height 2
            // leave 1, while height 0.5 would give -0.5 and is clamped to 0.
            float cyl = std::max(0.0f, d.height * along - 2 * r);
            volume = kPi * r * r * cyl + 4.0f / 3.0f * kPi * r * r * r;
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
            return std::make_unique<btCapsuleShape>(r, cyl);
        }
        case ShapeType::ConvexHull: {
            auto hull = std::make_unique<btConvexHullShape>();
            // The signed scale is used here, unlike for the symmetric shapes above, so a negative
            // component mirrors the points.
            Vec3 lo = scale(d.points[0], d.scale), hi = lo;
            for (Vec3 p : d.points) {
                Vec3 q = scale(p, d.scale);
                // Passing false puts off the bounds update, which recalcLocalAabb does once after
                // the loop instead of for each point.
                hull->addPoint(to_bt(q), false);
                lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
                hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
            }
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            hull->setMargin(0.01f);
            Vec3 e = hi - lo;
            volume = 0.5f * e.x * e.y * e.z;  // between a tetrahedron's and the box's
            // The middle of the bounding box stands in for the true centre of mass, so a lopsided
            // hull balances slightly off.
            centroid = (lo + hi) * 0.5f;
            return hull;
        }
    }
    return nullptr;
}

void PhysicsWorld::Impl::update_mass(BodySlot& b) {
    btRigidBody& rb = *b.rb;
    if (b.type == BodyType::Static) return;
    if (b.kinematic) {
        // No inverse mass: contacts treat it as immovable. Mass 0 would also mark it static,
        // which hides it from the kinematic velocity update, so that flag is cleared.
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
        rb.updateInertiaTensor();
        return;
    }
    // Diagonal inertia about the centre of mass, each solid shape weighted by its volume.
    btVector3 inertia(0, 0, 0);
    float total = 0;
    for (uint32_t s : b.solids)
        total += shapes[s].volume;
    if (b.solids.empty()) {
        // From 2/5 * mass * radius squared, with 0.25 for the square. A zero inertia would make
        // Bullet treat the body as unable to turn.
        float i = 0.1f * b.mass;  // a solid sphere of radius 0.5
        inertia = btVector3(i, i, i);
    }
    for (uint32_t s : b.solids) {
        const ShapeSlot& sh = shapes[s];
        // Mass follows volume: 12 kg over volumes 1 and 3 gives 3 and 9. If the volumes add up to
        // 0 the shapes share equally, which avoids dividing by zero.
        float m = total > 0 ? b.mass * sh.volume / total : b.mass / float(b.solids.size());
        btVector3 local;
        sh.shape->calculateLocalInertia(m, local);
        btMatrix3x3 r(to_bt(sh.def.local.rotation));
        Vec3 d = sh.centroid - b.com;
        // Turns the shape's inertia into the body's axes, keeping the diagonal of R * I * R^T. The
        // off-diagonal terms are dropped, since setMassProps takes three values only.
        for (int k = 0; k < 3; ++k) {
            float v = 0;
            for (int j = 0; j < 3; ++j)
                v += r[k][j] * r[k][j] * local[j];
            inertia[k] += v;
        }
        // Parallel axis theorem: a mass of 3 sitting 2 up the y axis from the centre of mass adds
        // 12 about x, 0 about y and 12 about z.
        inertia +=
            m * btVector3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y);
    }
    rb.setMassProps(b.mass, inertia);
    rb.updateInertiaTensor();
    // Bullet stores gravity as a force, acceleration times mass, so it is set again after the mass
    // changes.
    if (b.use_gravity) rb.setGravity(world.getGravity());
}

// The caller reads the pose before this runs. The rigid body's transform depends on com, which may
// change here, and place_body at the end uses the pose to keep the body where it was.
void PhysicsWorld::Impl::rebuild_shape(uint32_t slot, const Pose& pose) {
    BodySlot& b = bodies[slot];
    if (b.type == BodyType::Static) {
        b.com = {};
    } else if (b.auto_com) {
        // The average of the centroids weighted by volume: volume 1 at x = 0 and volume 3 at x = 4
        // put the centre at x = 3. A centre that was set explicitly skips this branch and stays.
        Vec3 sum;
        float total = 0;
        for (uint32_t s : b.solids) {
            sum += shapes[s].centroid * shapes[s].volume;
            total += shapes[s].volume;
        }
        b.com = total > 0 ? sum / total : Vec3{};
    }

    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = &empty_shape;
    // An exact comparison is enough: if rounding makes it fail, the shape merely goes through a
    // compound.
    if (b.solids.size() == 1 && shapes[b.solids[0]].def.local.position == b.com &&
        shapes[b.solids[0]].def.local.rotation == Quat::identity()) {
        shape = shapes[b.solids[0]].shape.get();
    } else if (!b.solids.empty()) {
        // The flag turns on Bullet's bounding tree over the children, used here from nine shapes
        // up.
        compound = std::make_unique<btCompoundShape>(b.solids.size() > 8);
        for (uint32_t s : b.solids) {
            const Pose& local = shapes[s].def.local;
            // A child at (0,1,0) with the centre of mass at (0,0.25,0) sits at (0,0.75,0) in the
            // compound.
            btTransform t(to_bt(local.rotation), to_bt(local.position - b.com));
            compound->addChildShape(t, shapes[s].shape.get());
        }
        shape = compound.get();
    }

    btRigidBody& rb = *b.rb;
    rb.setCollisionShape(shape);
    if (b.enabled && rb.getBroadphaseHandle() && b.clean_stamp != step_stamp) {
        // Cached collision algorithms belong to the old shape. (Bullet scans every pair for
        // this: a body given its shapes before it first steps, as a scene load does, skips it.)
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(rb.getBroadphaseHandle(),
                                                                  &dispatcher);
        // The stamp limits the pair scan to one per body while step_stamp stays the same, however
        // many shapes are added or removed.
        b.clean_stamp = step_stamp;
    }
    // This destroys the old compound, so it must follow setCollisionShape and the pair cleaning,
    // which still may refer to it.
    b.compound = std::move(compound);
    if (!b.solids.empty()) {
        // Friction and restitution belong to the whole rigid body in Bullet, so the first solid
        // decides for all of them. With no solids left the earlier values remain.
        rb.setFriction(shapes[b.solids[0]].def.friction);
        rb.setRestitution(shapes[b.solids[0]].def.restitution);
    }
    // Comes after com is settled, because the inertia is measured about it.
    update_mass(b);
    place_body(b, pose, true);
}

ShapeId PhysicsWorld::add_shape(BodyId body_id, const ShapeDef& def, std::string* error) {
    Impl& m = *impl_;
    BodySlot* b = m.body(body_id);
    if (!b) {
        if (error) *error = "shape: the body does not exist";
        return {};
    }
    if (std::string e = validate_shape(def); !e.empty()) {
        if (error) *error = std::move(e);
        return {};
    }
    uint32_t slot;
    if (!m.free_shapes.empty()) {
        slot = take_free_slot(m.free_shapes);
    } else {
        slot = static_cast<uint32_t>(m.shapes.size());
        m.shapes.emplace_back();
    }
    ShapeSlot& s = m.shapes[slot];
    // Slots are reused, and a new generation keeps an id handed out for the slot's former shape
    // from matching this one.
    s.generation += 1;
    s.alive = true;
    s.body = body_id.index;
    s.def = def;
    // set_shape_local_pose inverts this rotation later and the inertia code turns it into a
    // matrix, so it is stored at unit length.
    s.def.local.rotation = def.local.rotation.normalized();
    Vec3 centre;
    s.shape = make_shape(s.def, s.volume, centre);
    // Moves the centre from the shape's frame into the body's, where rebuild_shape averages it and
    // update_mass measures from it.
    s.centroid = s.def.local.position + s.def.local.rotation * centre;

    // A trigger stays out of b->solids, so it adds neither mass nor inertia and does not shift the
    // centre of mass.
    if (def.is_trigger) {
        s.trigger = std::make_unique<btCollisionObject>();
        s.trigger->setCollisionShape(s.shape.get());
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                    (b->type == BodyType::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                 : btCollisionObject::CF_KINEMATIC_OBJECT);
        s.trigger->setCollisionFlags(flags);
        // A fixed trigger rests like static geometry: only awake bodies are tested against it.
        if (b->type == BodyType::Static) s.trigger->setActivationState(ISLAND_SLEEPING);
        s.trigger->setUserIndex(static_cast<int>(body_id.index));
        s.trigger->setUserIndex2(static_cast<int>(slot));
        s.trigger->setUserIndex3(b->layer);
        b->triggers.push_back(slot);
        // Into the broadphase where it is (made at the origin, its first bounds would be far
        // from where it then goes).
        s.trigger->setWorldTransform(to_bt(m.body_pose(*b)) * to_bt(s.def.local));
        // Fixed and moving triggers are registered differently, and remove_shape mirrors both
        // branches. On a disabled body the trigger is only noted in b->triggers.
        if (b->enabled && b->type == BodyType::Static) {
            m.add_still_object(*s.trigger, kCatStaticTrigger);
        } else if (b->enabled) {
            m.world.addCollisionObject(s.trigger.get(), kCatMovingTrigger,
                                       category_mask(kCatMovingTrigger));
            m.moving_triggers.push_back(slot);
        }
        m.sync_triggers(*b);
    } else {
        b->solids.push_back(slot);
        m.rebuild_shape(body_id.index, m.body_pose(*b));
    }
    return m.shape_id(slot);
}

void PhysicsWorld::remove_shape(ShapeId id) {
    Impl& m = *impl_;
    ShapeSlot* s = m.shape(id);
    if (!s) return;
    BodySlot& b = m.bodies[s->body];
    if (s->trigger) {
        // Running overlaps are ended while the shape is still alive and its slot still belongs to
        // it.
        m.end_pairs_of_shape(id.index);
        if (b.enabled && b.type == BodyType::Static) {
            m.remove_still_object(*s->trigger);
        } else if (b.enabled) {
            m.world.removeCollisionObject(s->trigger.get());
            std::erase(m.moving_triggers, id.index);
        }
        std::erase(b.triggers, id.index);
        s->release();
    } else {
        std::erase(b.solids, id.index);
        m.rebuild_shape(s->body, m.body_pose(b));  // the old compound lets go of it first
        s->release();
    }
    // Given back last, once nothing in the body or the world uses the slot.
    give_free_slot(m.free_shapes, id.index);
}

bool PhysicsWorld::is_valid(ShapeId id) const {
    return impl_->shape(id) != nullptr;
}

BodyId PhysicsWorld::shape_body(ShapeId id) const {
    const ShapeSlot* s = impl_->shape(id);
    return s ? impl_->body_id(s->body) : BodyId{};
}

std::vector<ShapeId> PhysicsWorld::shapes(BodyId id) const {
    std::vector<ShapeId> out;
    const BodySlot* b = impl_->body(id);
    if (!b) return out;
    for (uint32_t s : b->solids)
        out.push_back(impl_->shape_id(s));
    for (uint32_t s : b->triggers)
        out.push_back(impl_->shape_id(s));
    // Sorting by slot mixes solids and triggers. Because slots are reused, the order need not be
    // that of creation.
    std::sort(out.begin(), out.end(), [](ShapeId a, ShapeId c) { return a.index < c.index; });
    return out;
}

void PhysicsWorld::set_shape_local_pose(ShapeId id, const Pose& local) {
    Impl& m = *impl_;
    ShapeSlot* s = m.shape(id);
    if (!s || !finite(local.position) || !finite(local.rotation)) return;
    Pose pose = m.body_pose(m.bodies[s->body]);
    Quat r = local.rotation.normalized();
    // Recovers the centre in the shape's own frame by undoing the old position and rotation, then
    // applies the new ones. With no rotation, a centroid at (1,0.5,0) for a shape at (1,0,0)
    // becomes (3,0.5,0) when the shape moves to (3,0,0).
    Vec3 centre = m.shapes[id.index].centroid - s->def.local.position;
    centre = r * (s->def.local.rotation.inverse() * centre);
    s->def.local = {local.position, r};
    s->centroid = local.position + centre;
    if (s->trigger)
        m.sync_triggers(m.bodies[s->body]);
    else
        m.rebuild_shape(s->body, pose);
}

uint64_t PhysicsWorld::shape_user_data(ShapeId id) const {
    const ShapeSlot* s = impl_->shape(id);
    // An id that is no longer valid gives 0, the same as a shape whose user_data is 0.
    return s ? s->def.user_data : 0;
}

}  // namespace bw
