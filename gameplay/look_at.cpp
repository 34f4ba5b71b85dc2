/*
 * Re-aims at the target's current position on each update, so a moving target is followed.
 */
#include "gameplay/look_at.h"

namespace bw {

void LookAt::describe(Describe<LookAt>& d) {
    d.field("target", &LookAt::target);
}

void LookAt::update() {
    if (Transform* t = target.get()) transform().look_at(t->position(), Vec3::up());
}

}  // namespace bw
