// CarAudioController: the engine loop of the player's machine. Its pitch rises by 0.01 a
// frame while the gas is held (to just above 0.8 for the car in levels 1 and 10, 1.4
// elsewhere) and falls by 0.02 a frame once it is released, down to just below 0.6.
//
// Fields: Reversesound, breaksound, accelerationsound, caridle (clips; caridle is the
// loop), carIdle_audio, race_break_audio (sources; carIdle_audio plays the loop),
// carscript (the CarController listened to, found at start while tagged "Maincar").
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"

namespace bw {

class CarController;

class CarAudioController : public Component {
public:
    AudioClipRef Reversesound, breaksound, accelerationsound, caridle;
    Ref<AudioSource> carIdle_audio;
    Ref<AudioSource> race_break_audio;
    Ref<CarController> carscript;

    /// The start step again, for a machine that just became the player's.
    void AudioControl();

    static void describe(Describe<CarAudioController>& d);

protected:
    void on_start() override { AudioControl(); }
    void update() override;
};

}  // namespace bw
