// Colliders: the shapes of bodies, sized in the object's space and scaled by its world
// scale. A collider under a Rigidbody (on its object or a child) belongs to that body, and
// one on a child follows that child when code moves it relative to the body (a plow head,
// a crane's hook); one without a body is static and follows its object when code moves it. A
// trigger reports overlaps (enter once, stay every step, exit once) and never pushes.
//
// BoxCollider (size, center), SphereCollider (radius, center), CapsuleCollider (radius,
// height, direction 0/1/2 = X/Y/Z, center), MeshCollider (the convex hull of the mesh of
// the object's MeshFilter; convex).
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/describe.h"
#include "platform/physics/physics_types.h"

namespace bw {

class Physics;
class Rigidbody;

class Collider : public Component, private PoseWatcher {
public:
    Vec3 center;
    bool isTrigger = false;
    float friction = 0.6f;

    /// The rigid body this collider belongs to, or nullptr when it is static.
    Rigidbody* attached_rigidbody() const { return owner_.get(); }
    uint64_t physics_id() const { return id_; }

    /// The shape in the space of an object with pose `frame` (the body's or its own).
    virtual bool make_shape(ShapeDef& def, std::string& error) const = 0;
    /// Pose and scale of the shape relative to the body's object.
    void shape_frame(const Transform& body_frame, ShapeDef& def) const;

    static void describe(Describe<Collider>& d);

    // Used by the physics module.
    /// `local` is the shape's pose in its body's frame when it was attached.
    void attached_to(Rigidbody* rb, ShapeId shape, const Pose& local);
    void detached();
    ShapeId shape() const { return shape_; }
    /// Finds its body (or makes itself static) again.
    void reattach();

protected:
    void on_enable() override;
    void on_disable() override;

private:
    /// Its object moved: a static collider follows it, one on a child of its body takes the
    /// child's pose relative to the body.
    void pose_changed() override;
    void follow_object(Physics& physics);
    void follow_body_frame(Physics& physics);
    void attach_static(Physics& physics);
    void remove_static(Physics& physics);

    Physics* physics_ = nullptr;  // while running
    uint64_t id_ = 0;
    Ref<Rigidbody> owner_;
    ShapeId shape_;
    BodyId static_body_;
    Pose last_pose_;
    Pose last_local_;  // in the body's frame, for a collider on a child of its body
    std::uint64_t synced_version_ = 0;  // pose version of the object when last followed
};

class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::one();
    bool make_shape(ShapeDef& def, std::string& error) const override;
    std::string validate() const override;
    static void describe(Describe<BoxCollider>& d);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    bool make_shape(ShapeDef& def, std::string& error) const override;
    std::string validate() const override;
    static void describe(Describe<SphereCollider>& d);
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    bool make_shape(ShapeDef& def, std::string& error) const override;
    std::string validate() const override;
    static void describe(Describe<CapsuleCollider>& d);
};

class MeshCollider : public Collider {
public:
    bool convex = true;
    bool make_shape(ShapeDef& def, std::string& error) const override;
    std::string validate() const override;
    static void describe(Describe<MeshCollider>& d);
};

/// Finds the nearest Rigidbody on `object` or above it that is running (or, before the
/// scene runs, any Rigidbody component).
Rigidbody* find_owner_body(const GameObject& object, bool running_only);

}  // namespace bw
