/*
 * Trails a target from behind and above. Both on_enable and late_update refresh heading_, which
 * carries the last usable direction from frame to frame, and late_update derives the camera
 * position from it.
 */
#include "platform/follow/vehicle_camera.h"

#include "platform/core/time.h"

namespace bw {

void VehicleCamera::describe(Describe<VehicleCamera>& d) {
    d.field("target", &VehicleCamera::target)
        .field("fixedTarget", &VehicleCamera::fixedTarget)
        .field("orbitDistance", &VehicleCamera::orbitDistance)
        .field("height", &VehicleCamera::height)
        .field("damping", &VehicleCamera::damping)
        .field("orbitAngle", &VehicleCamera::orbitAngle);
}

void VehicleCamera::on_enable() {
    if (Transform* t = target.get()) {
        Vec3 f = t->forward();
        f.y = 0;
        if (length(f) > 1e-3f) heading_ = normalize(f);
    }
}

void VehicleCamera::late_update() {
    Transform* t = target.get();
    if (!t) return;
    // The heading on the ground plane; a vehicle pointing straight up or down keeps the last.
    Vec3 f = t->forward();
    f.y = 0;
    if (length(f) > 1e-3f) heading_ = normalize(f);

    // Despite its name, this vector points ahead, so it is subtracted below: heading (0, 0, 1),
    // orbitAngle 0, orbitDistance 6 and height 2 want the target's position plus (0, 2, -6).
    const Vec3 back = Quat::angle_axis(orbitAngle, Vec3::up()) * heading_;
    const Vec3 wanted = t->position() - back * orbitDistance + Vec3::up() * height;
    Transform& self = transform();
    // Damping 4 with dt 0.1 covers 0.4 of the gap; the clamp keeps a long frame from passing the
    // wanted point.
    const float k = damping > 0 ? clamp01(damping * time().delta()) : 1.0f;
    self.set_position(lerp(self.position(), wanted, k));

    Transform* aim = fixedTarget ? fixedTarget.get() : t;
    self.look_at(aim->position());
}

}  // namespace bw
