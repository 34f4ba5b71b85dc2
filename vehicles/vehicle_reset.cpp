/*
 * Remembers where the tagged machine started and how high it stood, then uses both to place it
 * again on request. Both update() and ResetVehicle() call track() first, because the placement
 * depends on the start and rest height recorded there. Ground heights for recording and for
 * placing come from the same ray test.
 */
#include "vehicles/vehicle_reset.h"

#include <cmath>

#include "gameplay/look_at.h"
#include "platform/follow/upright_frame.h"
#include "platform/input/input.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace bw {

namespace {

// Walks up the parent chain; an object counts as being under itself.
bool is_under(const Transform& t, const Transform& root) {
    for (const Transform* p = &t; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

/// The target of the guidance arrow under `machine`, or nullptr.
Transform* arrow_target(World& world, GameObject& machine) {
    // The first arrow that has a target and belongs to the machine wins.
    for (LookAt* arrow : world.find_components<LookAt>())
        if (arrow->target && is_under(arrow->transform(), machine.transform()))
            return arrow->target.get();
    return nullptr;
}

}  // namespace

void VehicleReset::describe(Describe<VehicleReset>& d) {
    d.field("key", &VehicleReset::key)
        .field("lift", &VehicleReset::lift)
        .method("ResetVehicle", &VehicleReset::ResetVehicle);
}

// Writes *y only when it returns true. With a null `own`, the first hit is taken as ground.
bool VehicleReset::ground_under(Vec3 at, const Rigidbody* own, float* y) const {
    Physics* physics = engine().find<Physics>();
    if (!physics) return false;
    // Starting 30 units up finds ground that lies higher than `at`; the first cast reaches 170
    // units below it.
    Vec3 from{at.x, at.y + 30.0f, at.z};
    // Step through the machine's own shapes (at most a few) to what is under them.
    for (int i = 0; i < 6; ++i) {
        auto hit = physics->raycast(from, {0, -1, 0}, 200.0f);
        if (!hit) return false;
        if (!own || hit->rigidbody != own) {
            *y = hit->point.y;
            return true;
        }
        // Restarts just below the hit so that the next cast doesn't meet the same surface again.
        from = hit->point + Vec3{0, -0.01f, 0};
    }
    return false;
}

void VehicleReset::track() {
    GameObject* car = world().find_with_tag("Maincar");
    // Also covers no machine before and none now. If the tagged object vanishes, machine_ is
    // cleared, so finding it again records a new start.
    if (car == machine_.get()) return;
    machine_ = Ref<GameObject>(car);
    if (!car) return;
    // A new machine: where it stands now is the start of its route.
    start_ = car->transform().position();
    float ground = 0;
    rest_height_ =
        ground_under(start_, car->get_component<Rigidbody>(), &ground) ? start_.y - ground : 0.0f;
}

void VehicleReset::update() {
    track();
    // An empty key turns the shortcut off, and presses are ignored while time is stopped. Direct
    // calls to ResetVehicle() bypass both checks.
    if (key.empty() || engine().time().time_scale() <= 0) return;
    if (Input::of(engine()).key_went_down(key)) ResetVehicle();
}

void VehicleReset::ResetVehicle() {
    track();
    GameObject* car = machine_.get();
    if (!car || !car->active_in_hierarchy()) return;
    Transform& t = car->transform();
    const Vec3 p = t.position();
    Vec3 to = p;
    float yaw = UprightFrame::heading_yaw(t.rotation(), 0);
    if (Transform* target = arrow_target(world(), *car)) {
        // The nearest point of the route, on the ground plane.
        const Vec3 a = start_, b = target->position();
        const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
        // Projects the position onto the route as a fraction: from (0, 0) to (0, 100) in x and z,
        // a machine at (5, 30) gives 0.3 and lands at (0, 30). A near-zero length gives 0,
        // avoiding a division by zero.
        float k = len2 > 1e-4f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0.0f;
        k = clamp01(k);
        to = {a.x + dx * k, a.y, a.z + dz * k};
        // A route of one unit or less keeps the current heading. Yaw 0 faces +Z, so a target
        // straight along +X gives 90.
        if (len2 > 1.0f) yaw = std::atan2(dx, dz) * kRadToDeg;
    }
    Rigidbody* body = car->get_component<Rigidbody>();
    float ground = 0;
    // Without ground below, the recorded start height stands in.
    to.y = ground_under(to, body, &ground) ? ground + rest_height_ + lift : start_.y + lift;
    t.set_position(to);
    t.set_rotation(Quat::angle_axis(yaw, Vec3::up()));
    if (body && !body->isKinematic) {
        body->set_velocity({});
        body->set_angular_velocity({});
    }
    debug_log().info("VehicleReset: " + car->name() + " put back on its route");
}

}  // namespace bw
