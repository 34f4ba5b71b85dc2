/*
 * Routes background clips to two looping sources and short sounds to a third, effects. Objective
 * sounds and death cries share effects, so whatever acts on that source reaches both. Each source
 * may be unset, in which case calls for it do nothing.
 */
#include "menus/ui_sound_manager.h"

namespace bw {

void UISoundManager::describe(Describe<UISoundManager>& d) {
    d.field("bgAmbientCity", &UISoundManager::bgAmbientCity)
        .field("bgMission", &UISoundManager::bgMission)
        .field("effects", &UISoundManager::effects)
        .field("mmSound", &UISoundManager::mmSound)
        .field("buttonSound", &UISoundManager::buttonSound)
        .field("maleDeathSounds", &UISoundManager::maleDeathSounds)
        .field("femaleDeathSounds", &UISoundManager::femaleDeathSounds)
        .method("CityBgSound", &UISoundManager::CityBgSound)
        .method("MisssionBgSound", &UISoundManager::MisssionBgSound)
        .method("EffectsSounds", &UISoundManager::EffectsSounds)
        .method("StopObjectiveSound", &UISoundManager::StopObjectiveSound)
        .method("PauseAll", &UISoundManager::PauseAll)
        .method("ResumeAll", &UISoundManager::ResumeAll)
        .method("playMaleDeathSound", &UISoundManager::playMaleDeathSound)
        .method("playFemaleDeathSound", &UISoundManager::playFemaleDeathSound);
}

void UISoundManager::on_start() {
    // Looping is a property of the source, so clips assigned later loop too.
    if (AudioSource* s = bgAmbientCity.get()) s->loop = true;
    if (AudioSource* s = bgMission.get()) s->loop = true;
}

void UISoundManager::CityBgSound(AudioClipRef clip) {
    AudioSource* s = bgAmbientCity.get();
    if (!s) return;
    s->clip = std::move(clip);
    s->Play();
}

void UISoundManager::MisssionBgSound(AudioClipRef clip) {
    AudioSource* s = bgMission.get();
    if (!s) return;
    // Ends the mission clip in progress before its replacement is assigned; the source is shared
    // by successive missions' clips.
    s->Stop();
    s->clip = std::move(clip);
    s->Play();
}

void UISoundManager::EffectsSounds(AudioClipRef clip) {
    // A one-shot plays over what is already sounding and leaves the source's own clip alone.
    if (AudioSource* s = effects.get()) s->PlayOneShot(std::move(clip));
}

void UISoundManager::StopObjectiveSound() {
    // Silences death cries as well, since they go through the same source.
    if (AudioSource* s = effects.get()) s->Stop();
}

void UISoundManager::PauseAll() {
    for (AudioSource* s : {bgAmbientCity.get(), bgMission.get(), effects.get()})
        if (s) s->Pause();
}

void UISoundManager::ResumeAll() {
    // Calls Play on every source that is set; PauseAll keeps no record of which were sounding.
    for (AudioSource* s : {bgAmbientCity.get(), bgMission.get(), effects.get()})
        if (s) s->Play();
}

void UISoundManager::play_random(const std::vector<AudioClipRef>& clips) {
    // The draw excludes the last clip; with fewer than two there is nothing to draw from.
    if (clips.size() < 2) return;
    // Both bounds are inclusive and unsigned: four clips give index 0, 1 or 2, two clips give 0,
    // and a smaller size would wrap around without the check above.
    std::uniform_int_distribution<size_t> draw(0, clips.size() - 2);
    EffectsSounds(clips[draw(random_)]);
}

void UISoundManager::playMaleDeathSound() {
    play_random(maleDeathSounds);
}
void UISoundManager::playFemaleDeathSound() {
    play_random(femaleDeathSounds);
}

}  // namespace bw
