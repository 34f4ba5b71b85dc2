/*
 * Turns an object at a steady rate and draws a debug ray from another. The describe() functions
 * tie a text name to each listed member.
 */
#include "vehicles/motion.h"

#include "platform/core/engine.h"

namespace bw {

void Rotate::describe(Describe<Rotate>& d) {
    d.field("speed", &Rotate::speed);
}

void Rotate::update() {
    // Multiplying by the frame time keeps the rate independent of frame rate: speed 90 with a
    // delta of 0.02 turns 1.8 degrees.
    transform().rotate_about(Vec3::forward(), speed * time().delta());
}

void DrawDebugRay::describe(Describe<DrawDebugRay>& d) {
    d.field("projectile", &DrawDebugRay::projectile).field("position", &DrawDebugRay::position);
}

void DrawDebugRay::update() {
    engine().debug_draw().ray(transform().position(), transform().forward(), 1000.0f,
                              Color{1, 0, 0, 1});
}

void DetectColliderforspeed::describe(Describe<DetectColliderforspeed>& d) {
    d.field("distanceToGround", &DetectColliderforspeed::distanceToGround)
        .field("speed1", &DetectColliderforspeed::speed1)
        .field("speed2", &DetectColliderforspeed::speed2);
}

}  // namespace bw
