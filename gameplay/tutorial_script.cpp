/*
 * A tagged marker starts a hint, which runs as two chained coroutines: camera_to moves the view to
 * the item, then show_dialog shows the text and restores everything. Alongside them, update
 * shortens the camera's follow distance frame by frame while changedistance is set. The hint's
 * changes to controls, time scale and cameras are undone only at the end of show_dialog, so that
 * sequence has to run to its end.
 */
#include "gameplay/tutorial_script.h"

#include "platform/core/engine.h"
#include "platform/follow/smooth_follow.h"
#include "platform/physics/collider.h"
#include "platform/store/prefs.h"
#include "progress/persistent_keys.h"

namespace bw {

void TutorialScript::describe(Describe<TutorialScript>& d) {
    d.field("coinspotlight", &TutorialScript::coinspotlight)
        .field("directionalright", &TutorialScript::directionalright)
        .field("coinpickDialoge", &TutorialScript::coinpickDialoge)
        .field("shootDrumDialoge", &TutorialScript::shootDrumDialoge)
        .field("shootbikersDialoge", &TutorialScript::shootbikersDialoge)
        .field("target", &TutorialScript::target)
        .field("maincam", &TutorialScript::maincam)
        .field("seccam", &TutorialScript::seccam)
        .field("controls", &TutorialScript::controls)
        .field("technometer", &TutorialScript::technometer)
        .field("nitrobar", &TutorialScript::nitrobar)
        .field("coin", &TutorialScript::coin)
        .field("drumPos", &TutorialScript::drumPos)
        .field("enemybike", &TutorialScript::enemybike)
        .field("changedistance", &TutorialScript::changedistance)
        .method("ControlDisable", &TutorialScript::ControlDisable)
        .method("ControlEnable", &TutorialScript::ControlEnable)
        .method("PauseVehicle", &TutorialScript::PauseVehicle)
        .method("ResumeVehicle", &TutorialScript::ResumeVehicle);
}

void TutorialScript::ControlDisable() {
    set_active(controls, false);
    set_active(technometer, false);
    set_active(nitrobar, false);
}

void TutorialScript::ControlEnable() {
    set_active(controls, true);
    set_active(technometer, true);
    set_active(nitrobar, true);
}

void TutorialScript::on_trigger_enter(Collider& other) {
    // A missing key reads as 0, so the hints stay off until the level number has been stored as 1.
    if (Prefs::of(engine()).get_int(keys::kLevelNo, 0) != 1) return;
    GameObject& marker = other.game_object();
    if (marker.compare_tag("cointut")) hint(marker, coin, coinpickDialoge);
    // Checked again on its own: the same contact may carry both hints.
    if (marker.compare_tag("drumtut")) hint(marker, drumPos, shootDrumDialoge);
}

void TutorialScript::hint(GameObject& marker, Ref<GameObject> focus, Ref<GameObject> dialog) {
    // The marker is destroyed by its first hint, so a further contact reported for the same object
    // must not start a second sequence.
    if (marker.is_destroyed()) return;
    world().destroy(&marker);
    // Arms the zoom in update, which clears the flag itself when the camera is close enough.
    changedistance = true;
    ControlDisable();
    engine().time().set_time_scale(0.5f);
    start(camera_to(std::move(focus), std::move(dialog)));
}

Sequence TutorialScript::camera_to(Ref<GameObject> focus, Ref<GameObject> dialog) {
    co_await seconds(0.5f);
    // With the main camera off, the tutorial camera's view is left; its follow target is changed
    // in the same step.
    set_active(maincam, false);
    // An unset focus clears the follow target instead of leaving the previous one in place.
    if (SmoothFollow* follow = target.get())
        follow->target = focus ? Ref<Transform>(&focus->transform()) : Ref<Transform>();
    // Runs as a sequence of its own; this one ends without waiting for it.
    start(show_dialog(std::move(dialog)));
}

Sequence TutorialScript::show_dialog(Ref<GameObject> dialog) {
    co_await seconds(6.5f);
    set_active(dialog, true);
    co_await seconds(2);
    set_active(dialog, false);
    set_active(maincam, true);
    ControlEnable();
    // Hands the camera back to this vehicle, since camera_to had pointed it at the item.
    if (SmoothFollow* follow = target.get()) follow->target = Ref<Transform>(&transform());
    engine().time().set_time_scale(1);
    // Undoes the zoom, so that the next hint again starts from 40.
    if (SmoothFollow* follow = target.get()) follow->distance = 40;
}

void TutorialScript::update() {
    SmoothFollow* follow = target.get();
    if (!changedistance || !follow) return;
    // A fixed step a frame, not scaled by time.
    if (follow->distance >= 4) {
        // From 40 down to just below 4 takes about 360 frames, which is 6 s at 60 frames a second;
        // halving the game's speed does not slow it.
        follow->distance -= 0.1f;
    } else {
        changedistance = false;
    }
}

}  // namespace bw
