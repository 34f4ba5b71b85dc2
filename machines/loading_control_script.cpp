/*
 * Turns button presses into joint motion in two stages: the press and release methods change
 * flags, and fixed_update reads those flags on each physics step to turn the parts. A flag carries
 * a press across steps, so motion goes on until a release clears it or an angle limit stops it.
 * The arm's direction comes from which flag is up, the scoop's from the slider.
 */
#include "machines/loading_control_script.h"

#include "gameplay/sound_manager.h"
#include "machines/tool_slider.h"

namespace bw {

void LoadingControlScript::describe(Describe<LoadingControlScript>& d) {
    d.field("doArmRotateUp", &LoadingControlScript::doArmRotateUp)
        .field("doArmRotateDown", &LoadingControlScript::doArmRotateDown)
        .field("doScoopRotateUp", &LoadingControlScript::doScoopRotateUp)
        .field("doScoopRotateDown", &LoadingControlScript::doScoopRotateDown)
        .field("sound1", &LoadingControlScript::sound1)
        .method("DoArmRotateUp", &LoadingControlScript::DoArmRotateUp)
        .method("ReleaseArmRotateUp", &LoadingControlScript::ReleaseArmRotateUp)
        .method("DoArmRotateDown", &LoadingControlScript::DoArmRotateDown)
        .method("ReleaseArmRotateDown", &LoadingControlScript::ReleaseArmRotateDown)
        .method("DoScoopRotateUp", &LoadingControlScript::DoScoopRotateUp)
        .method("ReleaseScoopRotateUp", &LoadingControlScript::ReleaseScoopRotateUp)
        .method("DoScoopRotateDown", &LoadingControlScript::DoScoopRotateDown)
        .method("ReleaseScoopRotateDown", &LoadingControlScript::ReleaseScoopRotateDown);
}

void LoadingControlScript::ReleaseScoopRotateUp() {
    doScoopRotateUp = false;
    tool::recentre(world(), "CraneUpperRoate");
    tool::stop_joint_sound(sound1.get());
}

void LoadingControlScript::DoScoopRotateDown() {
    doScoopRotateDown = true;
    tool::start_joint_sound(sound1.get());
}

Transform* LoadingControlScript::arm() const {
    Transform* t = transform().child(3);
    return t ? t->child(0) : nullptr;
}

// Each link is tested before the next is followed, so a shorter hierarchy gives null and
// fixed_update leaves the scoop alone.
Transform* LoadingControlScript::scoop() const {
    Transform* t = transform().child(1);
    t = t ? t->child(0) : nullptr;
    return t ? t->child(0) : nullptr;
}

void LoadingControlScript::fixed_update() {
    // A machine without the authored arm or scoop has nothing to move.
    if (Transform* a = arm()) {
        // The limit is tested before the turn, so the last step can pass it by up to 0.1 degree:
        // 295.05 still turns, to about 294.95, and then stops.
        if (doArmRotateUp && a->local_euler_angles().x > 295) a->rotate_about(Vec3::right(), -0.1f);
        if (doArmRotateDown && a->local_euler_angles().x < 358)
            a->rotate_about(Vec3::right(), 0.1f);
    }
    if (!doScoopRotateDown) return;
    Transform* s = scoop();
    if (!s) return;
    const float v = tool::slider_value(world(), "CraneUpperRoate");
    const float angle = s->local_euler_angles().x;
    const float step = 20.0f * time().fixed_delta();
    // Angles wrap at 360, so the allowed arc runs through 0: turning down, 84, 0 and 331 pass
    // while 200 and 330 are refused. With the slider exactly at kRest neither branch runs. A
    // physics step of 0.02 s gives a turn of 0.4 degree.
    if (v > tool::kRest && (angle < 85 || angle > 330))
        s->rotate_about(Vec3::right(), -step);
    else if (v < tool::kRest && (angle < 83 || angle >= 328))
        s->rotate_about(Vec3::right(), step);
}

}  // namespace bw
