// Scene objects and their transforms.
//
// A GameObject has a name, a tag, a layer, an active flag, a transform placing it in its
// parent's space, ordered children and components. Objects are owned by the World; code
// holds them through `Ref<GameObject>`, which reads as empty once an object is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace bw {

class Component;
class GameObject;
class PoseWatcher;
class World;
struct TypeInfo;

class Transform {
public:
    GameObject& game_object() const { return *owner_; }

    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 p) {
        local_position_ = p;
        changed();
    }
    Quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(Quat q) {
        local_rotation_ = q.normalized();
        changed();
    }
    /// Local rotation as Euler degrees, each in [0, 360).
    Vec3 local_euler_angles() const { return local_rotation_.euler(); }
    void set_local_euler_angles(Vec3 degrees) {
        local_rotation_ = Quat::from_euler(degrees);
        changed();
    }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s) {
        local_scale_ = s;
        changed();
    }

    /// World position, rotation and scale (scale ignores shear from rotated parents). Kept
    /// from the last time they were asked for until this transform or one above it changes.
    Vec3 position() const {
        refresh();
        return world_position_;
    }
    void set_position(Vec3 world);
    Quat rotation() const {
        refresh();
        return world_rotation_;
    }
    void set_rotation(Quat world);
    Vec3 euler_angles() const { return rotation().euler(); }
    void set_euler_angles(Vec3 degrees) { set_rotation(Quat::from_euler(degrees)); }
    Vec3 lossy_scale() const {
        refresh();
        return world_scale_;
    }

    /// Counts the changes of the world pose: it differs from a value read earlier only if
    /// this transform, a parent or the parent chain itself changed since. Code that keeps a
    /// copy of the world pose (a static collider) compares it to skip unchanged objects.
    std::uint64_t pose_version() const { return pose_version_; }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    /// Turns about the object's own axes by Euler degrees (Z, X, then Y).
    void rotate(Vec3 euler_degrees);
    /// Turns about one of the object's own axes.
    void rotate_about(Vec3 local_axis, float degrees);
    /// Moves along the object's own axes.
    void translate(Vec3 local_delta);
    /// Turns so that forward points at `world_point`, with `world_up` as up.
    void look_at(Vec3 world_point, Vec3 world_up = Vec3::up());

    Mat4 local_to_world() const {
        refresh();
        return local_to_world_;
    }
    Mat4 world_to_local() const { return local_to_world().inverse(); }
    Vec3 transform_point(Vec3 local) const { return local_to_world().transform_point(local); }
    Vec3 inverse_transform_point(Vec3 world) const {
        return world_to_local().transform_point(world);
    }

    Transform* parent() const { return parent_; }
    /// Moves under `new_parent` (nullptr: to the scene root). Keeps the world pose when asked.
    void set_parent(Transform* new_parent, bool keep_world_pose = true);
    Transform* root();
    int child_count() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    /// Direct child by name, or a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    int sibling_index() const;
    bool is_child_of(const Transform* ancestor) const;
    const std::vector<Transform*>& children() const { return children_; }

    /// The first of the watchers of this transform's pose (each names the next).
    PoseWatcher* watchers() const { return watchers_; }

    ~Transform();
    Transform() = default;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

private:
    friend class GameObject;
    friend class PoseWatcher;
    friend class World;
    friend class SceneBuilder;
    /// Marks the world pose of this transform and every one below it as out of date.
    /// A transform out of date has every transform below it out of date too, so the walk
    /// stops at the first one already marked.
    void changed();
    void refresh() const {
        if (world_dirty_) recompute();
    }
    void recompute() const;
    /// Puts a watched transform on its world's list of moved transforms, once.
    void note_moved();

    GameObject* owner_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 local_position_;
    Quat local_rotation_;
    Vec3 local_scale_ = Vec3::one();
    // The world pose, kept while world_dirty_ is false.
    mutable bool world_dirty_ = true;
    std::uint64_t pose_version_ = 1;
    mutable Vec3 world_position_;
    mutable Quat world_rotation_;
    mutable Vec3 world_scale_ = Vec3::one();
    mutable Mat4 local_to_world_;
    PoseWatcher* watchers_ = nullptr;
    int moved_slot_ = -1;  // place in the world's list of moved transforms
};

/// Something that keeps a copy of a transform's world pose (a collider's place in the physics
/// world). While it watches, each change of that pose (the transform's own, a parent's, or its
/// place in the tree) puts the transform once on its world's list of moved transforms, which
/// World::take_moved hands out: the watcher looks at what moved instead of at everything. A
/// watched transform is kept up to date or on that list (a change that finds it out of date
/// finds it listed already).
class PoseWatcher {
public:
    PoseWatcher() = default;
    PoseWatcher(const PoseWatcher&) = delete;
    PoseWatcher& operator=(const PoseWatcher&) = delete;

    /// Told for each moved transform it watches, by the code that takes the moved list.
    virtual void pose_changed() = 0;
    /// The next watcher of the same transform.
    PoseWatcher* next_watcher() const { return next_; }
    Transform* watched() const { return watched_; }

protected:
    virtual ~PoseWatcher();
    /// Watches `t` (and stops watching the one before); a transform out of date is listed
    /// as moved at once.
    void watch(Transform& t);
    void unwatch();

private:
    friend class Transform;
    Transform* watched_ = nullptr;
    PoseWatcher* next_ = nullptr;
};

const std::shared_ptr<bool>& alive_token_of(const Transform* t);

class GameObject : public Tracked {
public:
    ~GameObject();

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool compare_tag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l; }

    bool active_self() const { return active_self_; }
    /// Active itself and all its parents; only such objects run their components.
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    /// Shows or hides the object; runs enable/disable steps of the affected components.
    void set_active(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    /// Absolute path from the scene root: "/Root/Child".
    std::string path() const;
    /// Destroyed or marked for destruction at the end of this frame.
    bool is_destroyed() const { return destroyed_; }
    /// Kept alive across scene loads (applies to the object's root).
    bool is_persistent() const;
    /// Made by the engine, not part of any scene file (singleton holders).
    bool is_hidden() const { return hidden_; }
    void set_hidden(bool hidden) { hidden_ = hidden; }

    template <class T>
    T* get_component() const;
    template <class T>
    std::vector<T*> get_components() const;
    /// First component of type T on this object or its descendants, depth first.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const;
    /// First component that the type description says is of that type (or derived from it).
    Component* get_component(const TypeInfo& type) const;
    Component* get_component(std::string_view type_name) const;

    /// Adds a component; on an active live object its creation and enable steps run at once.
    template <class T>
    T& add_component();
    Component& add_component(const TypeInfo& type);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the reflected operation `method` on every component that has it.
    /// Returns how many components received it.
    int send_message(std::string_view method);
    int send_message(std::string_view method, const class Value& arg);

private:
    friend class World;
    friend class Component;
    friend class SceneBuilder;
    GameObject(World& world, std::string name);
    void refresh_active(bool parent_active);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool live_ = false;  // attached to the world: lifecycle steps run
    bool destroyed_ = false;
    bool persistent_ = false;
    bool hidden_ = false;  // made by the engine, not part of any scene file
    uint64_t order_ = 0;   // creation order, for stable scene order
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

/// Shows or hides a referenced object; nothing when the reference is empty or gone.
inline void set_active(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->set_active(active);
}

}  // namespace bw

#include "platform/core/component.h"

namespace bw {

template <class T>
T* GameObject::get_component() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->is_destroyed()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->is_destroyed()) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::get_component_in_children(bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_ && live_) return nullptr;
    if (T* t = get_component<T>()) return t;
    for (Transform* child : transform_.children())
        if (T* t = child->game_object().get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components_in_children(bool include_inactive) const {
    std::vector<T*> out;
    if (!include_inactive && !active_in_hierarchy_ && live_) return out;
    for (T* t : get_components<T>())
        out.push_back(t);
    for (Transform* child : transform_.children())
        for (T* t : child->game_object().get_components_in_children<T>(include_inactive))
            out.push_back(t);
    return out;
}

template <class T>
T& GameObject::add_component() {
    return static_cast<T&>(add_component(type_of<T>()));
}

}  // namespace bw
