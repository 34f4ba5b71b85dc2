/*
 * Ties the pitch of one looping engine clip to the pedals of the player's machine. AudioControl
 * finds that machine by tag and sets up the source; update then reads the pedals through the
 * stored reference and nudges the pitch. Until both a car and a source are set, update does
 * nothing. The current pitch lives only in the source.
 */
#include "vehicles/car_audio_controller.h"

#include "gameplay/gameconstant.h"
#include "platform/core/world.h"
#include "vehicles/car_controller.h"

namespace bw {

void CarAudioController::describe(Describe<CarAudioController>& d) {
    d.field("Reversesound", &CarAudioController::Reversesound)
        .field("breaksound", &CarAudioController::breaksound)
        .field("accelerationsound", &CarAudioController::accelerationsound)
        .field("caridle", &CarAudioController::caridle)
        .field("carIdle_audio", &CarAudioController::carIdle_audio)
        .field("race_break_audio", &CarAudioController::race_break_audio)
        .field("carscript", &CarAudioController::carscript)
        .method("AudioControl", &CarAudioController::AudioControl);
}

void CarAudioController::AudioControl() {
    if (!game_object().compare_tag("Maincar")) return;
    GameObject* car = world().find_with_tag("Maincar");
    carscript =
        car ? Ref<CarController>(car->get_component<CarController>()) : Ref<CarController>();
    if (AudioSource* source = carIdle_audio.get()) {
        source->clip = caridle;
        source->playOnAwake = true;
        source->loop = true;
    }
}

void CarAudioController::update() {
    CarController* car = carscript.get();
    AudioSource* source = carIdle_audio.get();
    if (!car || !source) return;
    const bool gas = car->apply_gas, forward = car->isForwardGear, brake = car->apply_brakes;
    float& pitch = source->pitch;
    // In reverse the brake is ignored. With gas and brake held together in forward gear neither
    // branch runs, so the pitch holds.
    if ((forward && gas && !brake) || (gas && !forward)) {
        if (!source->isPlaying()) source->Play();
        int level = Gameconstant::selectedlevel;
        float ceiling = level == 1 || level == 10 ? 0.8f : 1.4f;
        // The limit is tested before the step, so 0.795 under a ceiling of 0.8 still rises to
        // 0.805 and then stays.
        if (pitch <= ceiling) pitch += 0.01f;
    } else if (!gas) {
        if (pitch >= 0.6f) pitch -= 0.02f;
    }
}

}  // namespace bw
