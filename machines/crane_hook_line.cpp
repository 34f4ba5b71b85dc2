/*
 * Derives a cable length from the hoist joint's rotation and lays out the hook, load and cable
 * from it in the late update.
 */
#include "machines/crane_hook_line.h"

#include <cmath>

namespace bw {

void CraneHookLine::describe(Describe<CraneHookLine>& d) {
    d.field("hoist", &CraneHookLine::hoist)
        .field("load", &CraneHookLine::load)
        .field("cable", &CraneHookLine::cable)
        .field("upAngle", &CraneHookLine::upAngle)
        .field("downAngle", &CraneHookLine::downAngle)
        .field("shortest", &CraneHookLine::shortest)
        .field("longest", &CraneHookLine::longest);
}

float CraneHookLine::length() const {
    const Transform* h = hoist.get();
    // Equal angles would make the proportion below divide by zero.
    if (!h || upAngle == downAngle) return longest;
    const Quat q = h->local_rotation();
    // A turn a about x has q.x = sin(a/2) and q.w = cos(a/2). With the default fields, -16.55
    // degrees is halfway and gives 6 m; turns beyond either angle extrapolate, as nothing clamps
    // them.
    const float turn = 2 * std::atan2(q.x, q.w) * kRadToDeg;
    return shortest + (longest - shortest) * (turn - upAngle) / (downAngle - upAngle);
}

void CraneHookLine::late_update() {
    Transform& self = transform();
    if (Transform* parent = self.parent()) {
        Vec3 f = parent->forward();
        // A parent pointing almost straight up or down has no usable heading, so the rotation is
        // left alone.
        if (f.x * f.x + f.z * f.z > 1e-8f)
            self.set_rotation(Quat::angle_axis(std::atan2(f.x, f.z) * kRadToDeg, Vec3::up()));
    }
    const float l = length();
    if (Transform* t = load.get()) t->set_local_position({0, -l, 0});
    if (Transform* c = cable.get()) {
        Vec3 s = c->local_scale();
        c->set_local_scale({s.x, l, s.z});
        // Shifting by half the length keeps the top at this object: 6 m spans 0 to -6.
        c->set_local_position({0, -l / 2, 0});
    }
}

}  // namespace bw
