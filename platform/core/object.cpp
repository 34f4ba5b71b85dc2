/*
 * Keeps the transform tree, its cached world poses and the activation of objects and their
 * components. Setters store local values and changed() marks the subtree stale; the next read
 * recomputes through the parent chain. Watched transforms also join their world's moved list, so
 * holders of pose copies can look only at what moved. Activation runs down the same tree, and
 * reflected type descriptions drive component creation and message calls.
 */
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/core/world.h"

namespace bw {

// --- Transform ---------------------------------------------------------------------

void Transform::changed() {
    // Several changes without a read between them raise pose_version_ only once. Code that stores
    // the version must therefore also read the pose, or a later change can go unnoticed.
    if (world_dirty_) return;
    world_dirty_ = true;
    ++pose_version_;
    if (watchers_) note_moved();
    for (Transform* c : children_)
        c->changed();
}

void Transform::note_moved() {
    // A slot of 0 or more means already listed, which keeps entries unique.
    if (moved_slot_ >= 0) return;
    World& w = owner_->world();
    moved_slot_ = static_cast<int>(w.moved_.size());
    w.moved_.push_back(this);
}

Transform::~Transform() {
    // The entry is nulled, not erased, because erasing would shift the positions other transforms
    // hold in moved_slot_.
    if (moved_slot_ >= 0) owner_->world().moved_[static_cast<size_t>(moved_slot_)] = nullptr;
    // Detaches the watchers so that their own unwatch() does not reach into a destroyed transform.
    // The next pointer is read before it is cleared.
    for (PoseWatcher* w = watchers_; w;) {
        PoseWatcher* next = w->next_;
        w->watched_ = nullptr;
        w->next_ = nullptr;
        w = next;
    }
}

// --- PoseWatcher -------------------------------------------------------------------

PoseWatcher::~PoseWatcher() {
    unwatch();
}

void PoseWatcher::watch(Transform& t) {
    if (watched_ == &t) return;
    unwatch();
    watched_ = &t;
    next_ = t.watchers_;
    t.watchers_ = this;
    // changed() returns early on a stale transform and would never list it, so it is listed here.
    if (t.world_dirty_) t.note_moved();
}

void PoseWatcher::unwatch() {
    if (!watched_) return;
    // link points at the pointer leading to each watcher, so removing the first one needs no
    // special case.
    for (PoseWatcher** link = &watched_->watchers_; *link; link = &(*link)->next_)
        if (*link == this) {
            *link = next_;
            break;
        }
    watched_ = nullptr;
    next_ = nullptr;
}

void Transform::recompute() const {
    // The same arithmetic as walking the parent chain on every call, done once per change.
    Mat4 local = Mat4::trs(local_position_, local_rotation_, local_scale_);
    if (parent_) {
        // Refreshing the parent first ensures that a clean transform has only clean ones above it,
        // which the early return in changed() relies on.
        parent_->refresh();
        world_position_ = parent_->local_to_world_.transform_point(local_position_);
        // Normalizing stops rounding errors from building up down a deep chain.
        world_rotation_ = (parent_->world_rotation_ * local_rotation_).normalized();
        world_scale_ = bw::scale(parent_->world_scale_, local_scale_);
        local_to_world_ = parent_->local_to_world_ * local;
    } else {
        world_position_ = local_position_;
        world_rotation_ = local_rotation_;
        world_scale_ = local_scale_;
        local_to_world_ = local;
    }
    world_dirty_ = false;
}

void Transform::set_position(Vec3 world) {
    // The inverse matrix includes the parent's scale: under a parent at x = 10 with scale 2, world
    // x = 14 becomes local 2.
    local_position_ = parent_ ? parent_->inverse_transform_point(world) : world;
    changed();
}

void Transform::set_rotation(Quat world) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    local_rotation_ =
        parent_ ? (parent_->rotation().inverse() * world).normalized() : world.normalized();
    changed();
}

void Transform::rotate(Vec3 euler_degrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would use the
    // parent's.
    local_rotation_ = (local_rotation_ * Quat::from_euler(euler_degrees)).normalized();
    changed();
}

void Transform::rotate_about(Vec3 local_axis, float degrees) {
    local_rotation_ = (local_rotation_ * Quat::angle_axis(degrees, local_axis)).normalized();
    changed();
}

void Transform::translate(Vec3 local_delta) {
    // The delta is rotated but not scaled, so a length of 1 moves one world unit.
    set_position(position() + rotation() * local_delta);
}

void Transform::look_at(Vec3 world_point, Vec3 world_up) {
    Vec3 dir = world_point - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (length(dir) < 1e-6f) return;
    set_rotation(Quat::look_rotation(dir, world_up));
}

void Transform::set_parent(Transform* new_parent, bool keep_world_pose) {
    if (new_parent == parent_) return;
    // Moving under itself or a descendant would close a loop, and walks up the parents would never
    // end.
    if (new_parent && (new_parent == this || new_parent->is_child_of(this))) return;
    // Read before reparenting, because the same local values describe another pose under a new
    // parent.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 sc = lossy_scale();
    World& world = owner_->world();
    world.reparent(owner_, new_parent ? &new_parent->game_object() : nullptr);
    if (keep_world_pose) {
        set_position(pos);
        set_rotation(rot);
        Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3::one();
        // World scale 6 under a parent scale of 2 becomes local 3. Where the parent's scale is
        // almost zero, the world value is kept to avoid the division.
        auto safe = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
        local_scale_ = {safe(sc.x, ps.x), safe(sc.y, ps.y), safe(sc.z, ps.z)};
        changed();
    }
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= child_count()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// An empty path returns this transform. Only the first live child with a matching name is
// followed, so a later sibling of the same name is not tried when the rest of the path fails.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->owner_->name() == part && !c->owner_->is_destroyed()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

int Transform::sibling_index() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    const auto& roots = owner_->world().roots();
    auto it = std::find(roots.begin(), roots.end(), owner_);
    // A root object absent from the world's list reports 0, the same as the first root.
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

bool Transform::is_child_of(const Transform* ancestor) const {
    for (const Transform* t = parent_; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

const std::shared_ptr<bool>& alive_token_of(const Transform* t) {
    return t->game_object().alive_token();
}

// --- GameObject --------------------------------------------------------------------

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    transform_.owner_ = this;
}

GameObject::~GameObject() = default;

std::string GameObject::path() const {
    std::string p;
    for (const Transform* t = &transform_; t; t = t->parent())
        p = "/" + t->game_object().name() + p;
    return p;
}

bool GameObject::is_persistent() const {
    const Transform* t = &transform_;
    while (t->parent())
        t = t->parent();
    return t->game_object().persistent_;
}

void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    // Before the object is live only the flag is stored, and no component steps run.
    if (!live_) return;
    Transform* p = transform_.parent();
    refresh_active(p ? p->game_object().active_in_hierarchy_ : true);
}

void GameObject::refresh_active(bool parent_active) {
    bool now = parent_active && active_self_ && !destroyed_;
    // The descendants' state depends on this result, so an unchanged one ends the walk here.
    if (now == active_in_hierarchy_) return;
    active_in_hierarchy_ = now;
    if (now) {
        // Creation steps of components never woken, then enable steps.
        for (size_t i = 0; i < components_.size(); ++i) {
            // Indexing survives awake() adding components, which may reallocate the vector. The
            // flag is set before the call so a nested activation cannot wake the component twice.
            Component* c = components_[i].get();
            if (!c->awoken_ && !c->destroyed_) {
                c->awoken_ = true;
                c->awake();
            }
        }
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            // Tested again for each component, because an earlier one's step may have switched the
            // object off.
            if (active_in_hierarchy_ && c->enabled_ && !c->destroyed_)
                world_->activate_component(*c);
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i)
            world_->deactivate_component(*components_[i]);
    }
    // Passes on the current flag, not the earlier result, since the steps above may have changed
    // it.
    for (size_t i = 0; i < transform_.children_.size(); ++i)
        transform_.children_[i]->owner_->refresh_active(active_in_hierarchy_);
}

Component* GameObject::get_component(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->is_destroyed() && type.is_instance && type.is_instance(c.get())) return c.get();
    return nullptr;
}

Component* GameObject::get_component(std::string_view type_name) const {
    const TypeInfo* t = types().find(type_name);
    return t ? get_component(*t) : nullptr;
}

Component& GameObject::add_component(const TypeInfo& type) {
    BW_ASSERT(type.create);
    std::unique_ptr<Component> c = type.create();
    // The owner and type are set before the world is told, so lifecycle steps can use them.
    c->object_ = this;
    c->type_ = &type;
    // The reference outlives the move into the vector, because only the owning pointer moves.
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (live_) world_->on_component_added(ref);
    return ref;
}

int GameObject::send_message(std::string_view method) {
    int n = 0;
    // Components added by an invoked method are reached by this same loop.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->is_destroyed()) continue;
        const MethodInfo* m = c->type_info().method(method, 0);
        if (!m) continue;
        ReadContext ctx;
        m->invoke(c->type_info().root_of(c), nullptr, ctx);
        ++n;
    }
    return n;
}

int GameObject::send_message(std::string_view method, const Value& arg) {
    int n = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->is_destroyed()) continue;
        const MethodInfo* m = c->type_info().method(method, 1);
        if (!m) continue;
        ReadContext ctx;
        m->invoke(c->type_info().root_of(c), &arg, ctx);
        // An argument error is logged, yet the component still counts as a receiver. Each
        // component gets a fresh context, so errors do not carry over.
        if (!ctx.ok()) debug_log().error(ctx.first_error());
        ++n;
    }
    return n;
}

}  // namespace bw
