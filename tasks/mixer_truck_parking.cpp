/*
 * Runs the delivery as a two-step state machine held in static flags. A truck entry while `once`
 * is false is the filling step; a later entry on the final spot is the pouring step. Both fade the
 * screen, hide the controls and freeze the truck on a marker. Filling ends through the delayed
 * ReturnControls, which opens the way to the final spot; pouring ends through ShowLevelSixEnding,
 * which goes on to complete.
 */
#include "tasks/mixer_truck_parking.h"

#include "gameplay/look_at.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/services.h"
#include "platform/tween/camera_fade.h"
#include "tasks/level_ending.h"
#include "vehicles/car_controller.h"

namespace bw {

void MixerTruckParking::describe(Describe<MixerTruckParking>& d) {
    d.static_field("once", &MixerTruckParking::once)
        .static_field("final", &MixerTruckParking::final)
        .static_field("count", &MixerTruckParking::count)
        .field("sound_GP", &MixerTruckParking::sound_GP)
        .field("dialog_cmplt", &MixerTruckParking::dialog_cmplt)
        .field("parkingPosition", &MixerTruckParking::parkingPosition)
        .field("parkingPositionTwo", &MixerTruckParking::parkingPositionTwo)
        .field("mixerTruck", &MixerTruckParking::mixerTruck)
        .field("mixerArrow", &MixerTruckParking::mixerArrow)
        .field("finalParking", &MixerTruckParking::finalParking)
        .field("mixerTruckControls", &MixerTruckParking::mixerTruckControls)
        .field("mixtureParticles", &MixerTruckParking::mixtureParticles)
        .field("finalMixtureParticles", &MixerTruckParking::finalMixtureParticles)
        .field("hidePillars", &MixerTruckParking::hidePillars)
        .field("showCutscene", &MixerTruckParking::showCutscene)
        .field("currentLevelModel", &MixerTruckParking::currentLevelModel)
        .method("ReturnControls", &MixerTruckParking::ReturnControls)
        .method("fadein", &MixerTruckParking::fadein)
        .method("fadeout", &MixerTruckParking::fadeout)
        .method("ShowLevelSixEnding", &MixerTruckParking::ShowLevelSixEnding)
        .method("complete", &MixerTruckParking::complete);
}

void MixerTruckParking::on_start() {
    // Fetched before the early return below, because the final spot's component is the one that
    // runs complete and needs its own copy of the record to unlock the next level.
    fetch_current_level(currentLevelModel);
    // The level starts over with the spot that is there from the start. The final spot
    // starts only when the filled truck is released, and must not undo the filling then.
    if (&game_object() == finalParking.get()) return;
    count = 0;
    once = false;
    final = true;
}

void MixerTruckParking::fadein() {
    CameraFade::of(engine()).fade_from(2, 0, 2);
}

void MixerTruckParking::fadeout() {
    CameraFade& fade = CameraFade::of(engine());
    fade.add_overlay();
    fade.fade_to(0, 1);
}

void MixerTruckParking::park_at(const Ref<GameObject>& marker) {
    // The pedals are set on the object found by tag, while the freeze and the move below use
    // `mixerTruck`; the first part still works when that reference is unset.
    if (GameObject* machine = world().find_with_tag("Maincar")) {
        if (CarController* car = machine->get_component<CarController>()) {
            car->apply_gas = false;
            car->apply_brakes = true;
        }
    }
    GameObject* truck = mixerTruck.get();
    if (!truck) return;
    // A kinematic body does not respond to forces or gravity, so the truck stays on the marker
    // until ReturnControls makes it dynamic again. With no marker it is frozen where it stands.
    if (Rigidbody* rb = truck->get_component<Rigidbody>()) rb->set_kinematic(true);
    if (GameObject* m = marker.get()) {
        truck->transform().set_position(m->transform().position());
        truck->transform().set_rotation(m->transform().rotation());
    }
}

void MixerTruckParking::hide_marker() {
    // Only the renderer is switched off. The object stays active, so its trigger volume and the
    // delayed call or sequence started on this component are left alone.
    if (MeshRenderer* r = game_object().get_component<MeshRenderer>()) r->set_enabled(false);
}

void MixerTruckParking::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag("Maincar")) return;
    if (!once) {
        fadein();
        fadeout();
        // Set at once, so a second collider of the truck entering during the filling does not
        // count another filling or restart the 8 s.
        once = true;
        set_active(mixtureParticles, true);
        hide_marker();
        set_active(mixerTruckControls, false);
        ++count;
        park_at(parkingPosition);
        // The call is made by name, so this string must match the one registered in describe.
        invoke("ReturnControls", 8);
        return;
    }
    // Only the final spot finishes the delivery: the filling spot, once used, keeps its
    // volume but a truck driving back into it is not at the pour point.
    if (final && count == 1 && &game_object() == finalParking.get()) {
        fadein();
        fadeout();
        // Cleared before the ending starts, so that another entry cannot start a second ending and
        // a second unlock.
        final = false;
        hide_marker();
        set_active(mixerTruckControls, false);
        park_at(parkingPositionTwo);
        set_active(finalMixtureParticles, true);
        start(ShowLevelSixEnding());
    }
}

void MixerTruckParking::ReturnControls() {
    set_active(mixtureParticles, false);
    set_active(mixerTruckControls, true);
    if (GameObject* truck = mixerTruck.get())
        if (Rigidbody* rb = truck->get_component<Rigidbody>()) rb->set_kinematic(false);
    // The arrow is turned before the final spot is shown; if that spot is unset, the arrow's
    // target is cleared.
    if (LookAt* arrow = mixerArrow.get())
        arrow->target =
            finalParking ? Ref<Transform>(&finalParking->transform()) : Ref<Transform>();
    set_active(finalParking, true);
}

Sequence MixerTruckParking::ShowLevelSixEnding() {
    co_await seconds(5);
    hide_player_machine(world());
    set_active(showCutscene, true);
    start(complete());
}

Sequence MixerTruckParking::complete() {
    fadein();
    fadeout();
    // These 7 s come on top of the 5 s in ShowLevelSixEnding, so the dialog appears 12 s after the
    // final parking and the cut-scene has 7 s on screen before it.
    co_await seconds(7);
    show_completion_dialog(*this, dialog_cmplt);
    set_active(sound_GP, false);
    unlock_next_level(currentLevelModel);
    Services::of(engine()).ads_show_interstitial(6);
}

}  // namespace bw
