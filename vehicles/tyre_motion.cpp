/*
 * Moves visible wheels by script. One component spins its own object at a fixed rate; the other
 * reads steer angle and rpm from wheel colliders and applies them to the tyres, pairing the two
 * sets by child index, so both hierarchies must keep the same order.
 */
#include "vehicles/tyre_motion.h"

#include "platform/physics/wheel_collider.h"

namespace bw {

void WheelRotation::describe(Describe<WheelRotation>& d) {
    d.field("speed", &WheelRotation::speed).field("wheelStop", &WheelRotation::wheelStop);
}

void WheelRotation::update() {
    transform().rotate_about(Vec3::right(), speed * time().delta());
}

void streamRollerTyresMovement::describe(Describe<streamRollerTyresMovement>& d) {
    d.field("wheels", &streamRollerTyresMovement::wheels)
        .field("tyre", &streamRollerTyresMovement::tyre)
        .field("rpmPower", &streamRollerTyresMovement::rpmPower)
        .method("MoveTheTyres", &streamRollerTyresMovement::MoveTheTyres);
}

namespace {
// Gives nullptr for a missing container, child or collider alike, so callers can skip that index
// with one check.
WheelCollider* wheel_at(GameObject* wheels, int i) {
    if (!wheels) return nullptr;
    Transform* t = wheels->transform().child(i);
    return t ? t->game_object().get_component<WheelCollider>() : nullptr;
}
}  // namespace

void streamRollerTyresMovement::MoveTheTyres() {
    GameObject* tyres = tyre.get();
    if (!tyres) return;
    Transform& set = tyres->transform();
    float dt = time().delta();
    // Steering, unless this is the road roller itself, and only when tyre 0 has a child.
    if (game_object().name() != "steam_roller" && set.child(0) && set.child(0)->child_count() > 0) {
        // Only children 0 and 1 steer, so the steered pair must come first in both sets.
        for (int i = 0; i < 2; ++i) {
            Transform* t = set.child(i);
            WheelCollider* w = wheel_at(wheels.get(), i);
            if (!t || !w) continue;
            // The setter below replaces all three angles, so the current x angle is read first and
            // written back.
            float roll = t->local_euler_angles().x;
            t->set_local_euler_angles({roll, w->steerAngle, 0});
        }
    }
    // Rolling: the dumper's tyres turn 10/6 times faster than the rpm conversion elsewhere.
    float k = game_object().name() == "Dumper" ? 10.0f : 6.0f;
    for (int i = 0; i < set.child_count(); ++i) {
        WheelCollider* w = wheel_at(wheels.get(), i);
        if (!w) continue;
        // One rpm is 360 degrees in 60 s, or 6 degrees per second: 60 rpm over 0.02 s turns 7.2
        // degrees, or 12 with the factor 10.
        set.child(i)->rotate_about(Vec3::right(), w->rpm * k * dt);
    }
}

}  // namespace bw
