/*
 * Ties each collider component to a shape in the physics world, either on the body of the nearest
 * running Rigidbody or on a static body of its own. Enabling registers an id and calls reattach,
 * which drops the old attachment and picks between the two; attached_to, detached and
 * attach_static record the outcome in owner_, shape_ and static_body_. Pose changes then reach
 * follow_body_frame or follow_object, which pass on only real movement. The concrete colliders
 * supply make_shape, which fills the geometry, while shape_frame adds pose, scale, trigger flag
 * and friction, so it has to run second.
 */
#include "platform/physics/collider.h"

#include <cmath>

#include "platform/core/mesh_source.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace bw {

namespace {

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
Vec3 abs3(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

// Walks from the object up through its parents. With running_only a disabled body is passed over,
// and one higher up may be returned instead.
Rigidbody* find_owner_body(const GameObject& object, bool running_only) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (Rigidbody* rb : t->game_object().get_components<Rigidbody>()) {
            if (!running_only || rb->is_active_and_enabled()) return rb;
        }
    }
    return nullptr;
}

void Collider::describe(Describe<Collider>& d) {
    d.field("center", &Collider::center)
        .field("isTrigger", &Collider::isTrigger)
        .field("friction", &Collider::friction);
}

void Collider::shape_frame(const Transform& body_frame, ShapeDef& def) const {
    const Transform& t = transform();
    // The center is scaled with its sign, so a mirrored object puts the shape on the mirrored
    // side. With center x 1, scale 2, the object at x 5 and an unrotated body at x 3, the world
    // center is 7 and the local one 4.
    Vec3 world_center = t.position() + t.rotation() * scale(center, t.lossy_scale());
    Quat body_rot = body_frame.rotation();
    def.local.position = body_rot.inverse() * (world_center - body_frame.position());
    def.local.rotation = (body_rot.inverse() * t.rotation()).normalized();
    // Extents must not be negative, so mirroring is dropped here.
    def.scale = abs3(t.lossy_scale());
    def.is_trigger = isTrigger;
    def.friction = friction;
}

void Collider::on_enable() {
    Physics& physics = Physics::of(engine());
    physics_ = &physics;
    // The id comes before reattach because attach_static stores it as the user data of body and
    // shape.
    id_ = physics.add(this);
    reattach();
    watch(transform());
}

void Collider::on_disable() {
    Physics& physics = Physics::of(engine());
    unwatch();
    if (Rigidbody* rb = owner_.get())
        rb->detach(*this);
    else
        remove_static(physics);
    // Comes last, since remove_static still reports the shape's removal under this id.
    physics.remove(id_);
    physics_ = nullptr;
}

void Collider::pose_changed() {
    if (!physics_) return;
    if (attached_rigidbody())
        follow_body_frame(*physics_);
    else
        follow_object(*physics_);
}

void Collider::reattach() {
    Physics& physics = Physics::of(engine());
    if (Rigidbody* rb = owner_.get()) rb->detach(*this);
    remove_static(physics);
    // A running Rigidbody whose physics body does not exist yet cannot take the shape, so the
    // collider is static until reattach runs again.
    if (Rigidbody* rb = find_owner_body(game_object(), true); rb && !rb->body().is_null())
        rb->attach(*this);
    else
        attach_static(physics);
}

void Collider::attached_to(Rigidbody* rb, ShapeId shape, const Pose& local) {
    owner_ = Ref<Rigidbody>(rb);
    shape_ = shape;
    last_local_ = local;
    // Forgets the version last followed, which belonged to the earlier attachment.
    synced_version_ = 0;
}

void Collider::detached() {
    owner_.reset();
    shape_ = {};
    synced_version_ = 0;
}

// Makes the shape first, so invalid settings create no body. On failure the error is logged and
// static_body_ stays null, which turns follow_object and remove_static into no-ops.
void Collider::attach_static(Physics& physics) {
    ShapeDef def;
    std::string error;
    if (!make_shape(def, error)) {
        debug_log().error(type_name() + " on \"" + game_object().path() + "\": " + error);
        return;
    }
    const Transform& t = transform();
    BodyDef body;
    body.type = BodyType::Static;
    body.pose = {t.position(), t.rotation()};
    body.layer = game_object().layer();
    body.user_data = id_;
    static_body_ = physics.world().create_body(body, &error);
    if (static_body_.is_null()) {
        debug_log().error(type_name() + " on \"" + game_object().path() + "\": " + error);
        return;
    }
    shape_frame(t, def);
    def.user_data = id_;
    shape_ = physics.world().add_shape(static_body_, def, &error);
    if (shape_.is_null()) {
        debug_log().error(type_name() + " on \"" + game_object().path() + "\": " + error);
        // A body without its shape would be left in the world otherwise.
        physics.world().remove_body(static_body_);
        static_body_ = {};
        return;
    }
    last_pose_ = body.pose;
    synced_version_ = t.pose_version();
}

void Collider::remove_static(Physics& physics) {
    // Also protects shape_ when it belongs to a Rigidbody: reattach calls this whether or not
    // there was a static body.
    if (static_body_.is_null()) return;
    physics.world().remove_body(static_body_);
    static_body_ = {};
    shape_ = {};
    physics.shape_removed(id_);
    physics.dispatch_events();
}

void Collider::follow_object(Physics& physics) {
    if (static_body_.is_null()) return;
    const Transform& t = transform();
    // Nothing on the object or above it changed since the last look: nothing to follow.
    if (t.pose_version() == synced_version_) return;
    Pose now{t.position(), t.rotation()};
    synced_version_ = t.pose_version();
    // Compared with the pose last sent, not the last one seen, so slow drift adds up: steps of
    // 0.000002 are passed on at the sixth, when the distance reaches 0.000012.
    if (distance(now.position, last_pose_.position) > 1e-5f ||
        angle_between(now.rotation, last_pose_.rotation) > 1e-3f) {
        physics.world().set_pose(static_body_, now);
        last_pose_ = now;
    }
}

void Collider::follow_body_frame(Physics& physics) {
    Rigidbody* rb = owner_.get();
    // A collider on the body's own object moves with it, so its local pose needs no update.
    if (!rb || shape_.is_null() || &rb->game_object() == &game_object()) return;
    // Neither this object nor any above it (the body's among them) changed: same frame.
    const Transform& t = transform();
    if (t.pose_version() == synced_version_) return;
    synced_version_ = t.pose_version();
    ShapeDef def;
    shape_frame(rb->transform(), def);
    // When the whole body moves, the child's version changes but its local pose does not, and the
    // shape is left alone.
    if (distance(def.local.position, last_local_.position) > 1e-5f ||
        angle_between(def.local.rotation, last_local_.rotation) > 1e-3f) {
        physics.world().set_shape_local_pose(shape_, def.local);
        last_local_ = def.local;
    }
}

// --- Shapes ------------------------------------------------------------------------

void BoxCollider::describe(Describe<BoxCollider>& d) {
    d.base<Collider>().field("size", &BoxCollider::size);
}

std::string BoxCollider::validate() const {
    // NaN compares false with everything and would slip past the <= 0 tests, hence the finite
    // check.
    if (!finite(size) || size.x <= 0 || size.y <= 0 || size.z <= 0)
        return "size must be above 0 on every axis";
    return {};
}

bool BoxCollider::make_shape(ShapeDef& def, std::string& error) const {
    // Checked again here because the fields are public and code may have changed them since.
    if (!validate().empty()) {
        error = validate();
        return false;
    }
    def = box_shape(size);
    return true;
}

void SphereCollider::describe(Describe<SphereCollider>& d) {
    d.base<Collider>().field("radius", &SphereCollider::radius);
}

std::string SphereCollider::validate() const {
    // Written as a negated > so that NaN fails too; isfinite then rejects infinity.
    if (!(radius > 0) || !std::isfinite(radius)) return "radius must be above 0";
    return {};
}

bool SphereCollider::make_shape(ShapeDef& def, std::string& error) const {
    if (!validate().empty()) {
        error = validate();
        return false;
    }
    def = sphere_shape(radius);
    return true;
}

void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
    d.base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

std::string CapsuleCollider::validate() const {
    if (!(radius > 0) || !std::isfinite(radius)) return "radius must be above 0";
    if (!(height > 0) || !std::isfinite(height)) return "height must be above 0";
    if (direction < 0 || direction > 2) return "direction must be 0 (X), 1 (Y) or 2 (Z)";
    return {};
}

bool CapsuleCollider::make_shape(ShapeDef& def, std::string& error) const {
    if (!validate().empty()) {
        error = validate();
        return false;
    }
    // The height counts the round ends, so it cannot be below the diameter: radius 0.5 with height
    // 0.6 is built with height 1, a sphere.
    def = capsule_shape(radius, std::max(height, 2 * radius));
    def.axis = direction;
    return true;
}

void MeshCollider::describe(Describe<MeshCollider>& d) {
    d.base<Collider>().field("convex", &MeshCollider::convex);
}

namespace {
// Takes the first component that implements MeshSource, whatever its concrete type, or null if
// there is none.
const MeshSource* mesh_of(const GameObject& o) {
    for (const auto& c : o.components())
        if (auto* m = dynamic_cast<const MeshSource*>(c.get())) return m;
    return nullptr;
}
}  // namespace

std::string MeshCollider::validate() const {
    const MeshSource* mesh = mesh_of(game_object());
    // Fewer than four points cannot enclose a volume, so no solid hull exists for them.
    if (!mesh || mesh->mesh_points().size() < 4)
        return "needs a MeshFilter with a mesh on its object";
    return {};
}

bool MeshCollider::make_shape(ShapeDef& def, std::string& error) const {
    const MeshSource* mesh = mesh_of(game_object());
    std::vector<Vec3> points = mesh ? mesh->mesh_points() : std::vector<Vec3>{};
    if (points.size() < 4) {
        error = "needs a MeshFilter with a mesh on its object";
        return false;
    }
    // points is a local vector, so its storage can be moved into the shape.
    def = hull_shape(std::move(points));
    return true;
}

}  // namespace bw
