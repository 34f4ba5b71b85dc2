// UISoundManager: the menu and mission sounds, reached through Instance() (the first one
// in the scene; a hidden one is made when there is none). bgAmbientCity and bgMission
// loop the background sounds, effects plays objective sounds and death cries.
#pragma once

#include <random>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/singleton.h"

namespace bw {

class UISoundManager : public SceneSingleton<UISoundManager> {
public:
    Ref<AudioSource> bgAmbientCity;
    Ref<AudioSource> bgMission;
    Ref<AudioSource> effects;
    AudioClipRef mmSound;
    AudioClipRef buttonSound;
    std::vector<AudioClipRef> maleDeathSounds;
    std::vector<AudioClipRef> femaleDeathSounds;

    static void describe(Describe<UISoundManager>& d);

    void CityBgSound(AudioClipRef clip);
    void MisssionBgSound(AudioClipRef clip);
    void EffectsSounds(AudioClipRef clip);
    void StopObjectiveSound();
    void PauseAll();
    void ResumeAll();
    void playMaleDeathSound();
    void playFemaleDeathSound();

protected:
    void on_start() override;

private:
    /// One-shot on effects of a clip drawn from [0, size - 1): the last is never chosen.
    void play_random(const std::vector<AudioClipRef>& clips);

    std::minstd_rand random_{std::random_device{}()};
};

}  // namespace bw
