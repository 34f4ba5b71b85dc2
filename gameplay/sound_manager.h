// SoundManager: the gameplay sounds. `source` plays the effects (one-shots over each
// other) and the working sound of the current tool or collision (its own clip, set and
// played from the beginning); `source1` plays the background music.
#pragma once

#include "platform/audio/audio_source.h"

namespace bw {

class SoundManager : public Component {
public:
    Ref<AudioSource> source;
    Ref<AudioSource> source1;
    AudioClipRef buttonClip;
    AudioClipRef horn;
    AudioClipRef gameoverclip;
    AudioClipRef gamecompleteclip;
    AudioClipRef collision;
    AudioClipRef carbreak;
    AudioClipRef BlastSound;
    AudioClipRef drillSound;
    AudioClipRef cuttersound;
    AudioClipRef firesound;

    static void describe(Describe<SoundManager>& d);

    void playClickSound();
    void hornSound();
    void playGameOverClip();
    void playGameCompClip();
    void playCarBreak();
    void BlastSoundPlay();
    void FireSound();
    void playCollision();
    void StopCollisionSound();
    void drillSoundPlay();
    void drillSoundStop();
    void cutterSoundPlay();
    void cutterSoundStop();
    void stopbackgroundmusic();

private:
    void one_shot(const AudioClipRef& clip);
    void set_and_play(const AudioClipRef& clip);
    void set_and_stop(const AudioClipRef& clip);
};

}  // namespace bw
