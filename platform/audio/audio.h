// The engine's audio: the subsystem that owns the AudioSystem of one engine, steps it once
// a frame with the real frame time, and holds the game's global pause.
//
//     Audio& audio = Audio::of(engine);   // silent when the engine was given none
//     audio.set_paused(true);             // "pause all audio": every source falls silent
//     audio.set_paused(false);            // "resume all audio": each goes on where it was
//
// Audio advances with real time, not game time: a time scale of 0 does not hold sounds,
// the global pause does. Making an Audio registers the clip loader on the engine's
// resources, so scene files can name sounds.
#pragma once

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace bw {

class Audio : public Subsystem {
public:
    /// Audio for `engine` on the output of `def` (reports go to the debug log as warnings
    /// unless `def.report` is set).
    explicit Audio(Engine& engine, AudioSystemDef def = {});

    /// The engine's audio; a silent one is added when the engine has none.
    static Audio& of(Engine& engine);
    /// The engine's audio, or nullptr when none was added.
    static Audio* find(Engine& engine) { return engine.find<Audio>(); }

    AudioSystem& system() { return system_; }
    const AudioSystem& system() const { return system_; }

    /// Global pause of every sound of the game; sounds hold their positions and still
    /// count as playing, and sounds started while paused wait for the resume.
    void set_paused(bool paused) { system_.set_paused(paused); }
    bool is_paused() const { return system_.is_paused(); }

    void end_frame(float real_dt) override;

private:
    static AudioSystemDef with_log_reports(AudioSystemDef def);

    AudioSystem system_;
};

}  // namespace bw
