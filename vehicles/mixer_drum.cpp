/*
 * Turns the drum in steps scaled by frame time, choosing the rate afresh each frame.
 */
#include "vehicles/mixer_drum.h"

namespace bw {

void MixerDrum::describe(Describe<MixerDrum>& d) {
    d.field("speed", &MixerDrum::speed)
        .field("fillSpeed", &MixerDrum::fillSpeed)
        .field("filling", &MixerDrum::filling);
}

void MixerDrum::update() {
    const GameObject* f = filling.get();
    // An unset filling gives the normal speed: at 20, a 0.05 s frame turns 1 degree.
    const float rate = f && f->active_in_hierarchy() ? fillSpeed : speed;
    transform().rotate_about(Vec3::up(), rate * time().delta());
}

}  // namespace bw
