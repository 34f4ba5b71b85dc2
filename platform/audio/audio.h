// The engine's audio: the subsystem that owns the AudioSystem of one engine, steps it once
// a frame with the real frame time, and holds the game's global pause.
//
//     Audio& audio = Audio::of(engine);   // silent when the engine was given none
//     audio.set_paused(true);             // "pause all audio": every source falls silent
//     audio.set_paused(false);            // "resume all audio": each goes on where it was
//
// Audio advances with real time, not game time: a time scale of 0 does not hold sounds,
// the global pause does. Two group volumes (music and effects, the settings' sliders) scale
// every source of their group. Making an Audio registers the clip loader on the engine's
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

    /// The groups an AudioSource belongs to (its "group" field).
    static constexpr std::string_view kMusic = "music";
    static constexpr std::string_view kEffects = "effects";
    static bool is_group(std::string_view group) { return group == kMusic || group == kEffects; }
    /// Volume of a group, linear 0..1 (1 at first), multiplied with the own volume of each
    /// source of the group; the sources follow a change by the end of the frame.
    void set_group_volume(std::string_view group, float volume);
    float group_volume(std::string_view group) const;

    void end_frame(float real_dt) override;

private:
    static AudioSystemDef with_log_reports(AudioSystemDef def);

    AudioSystem system_;
    float music_volume_ = 1.0f;
    float effects_volume_ = 1.0f;
};

}  // namespace bw
