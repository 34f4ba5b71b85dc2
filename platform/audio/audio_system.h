// The audio system: sources that play clips, one-shots, and the global pause.
//
// Manual
// ------
// An `AudioSystem` owns a backend and every voice. Make one per engine:
//
//     AudioSystem audio({.output = AudioOutput::device});   // silent by itself if no device
//     SourceId engine = audio.create_source({.clip = engine_loop, .loop = true});
//     audio.play(engine);                          // own clip, from the start
//     audio.play_one_shot(engine, horn, 0.8f);     // mixed over it
//     audio.update(dt);                            // once per frame
//
// A source is a handle (`SourceId`) with its own clip slot and settings (loop, pitch,
// volume) and zero or more one-shot voices:
// - play() starts the source's own clip from its first frame, replacing what the own
//   clip was playing; one-shots go on.
// - play_one_shot() starts a clip once over whatever the source plays. One-shots overlap
//   freely and no later play() cuts them; they take the source's pitch and volume (times
//   their own volume scale), never its loop.
// - stop() silences the own clip and every one-shot.
// - is_playing() is true while the own clip or any one-shot still sounds; playing_clips()
//   names them, is_playing_clip() asks for one clip by name.
// - Changing the clip of a playing source stops its own clip (one-shots go on); loop,
//   pitch and volume act at once on what sounds.
// - Play-on-awake belongs to the component that owns the source: it calls play() when
//   it wakes.
// A destroyed source's id reads as stopped and every call on it does nothing.
//
// set_paused(true) is the global (listener) pause: everything falls silent and holds its
// position; set_paused(false) resumes where it was. Paused sounds still count as playing,
// and sounds started during the pause wait for the resume.
//
// Outputs: `silent` has no device and advances play positions by dt x pitch in update();
// a clip that does not loop ends when its length is reached. `device` plays through
// OpenAL Soft and falls back to silent, with one reported line, when no device opens.
// `loopback` renders through OpenAL Soft into memory via render(), for tests of the real
// mixer. Voices are not positioned in space: every source is heard as it is.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/backend.h"
#include "platform/audio/clip.h"

namespace bw {

/// Handle of a source; the default value is no source.
struct SourceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: null handle
    explicit operator bool() const { return generation != 0; }
    bool operator==(const SourceId&) const = default;
};

enum class AudioOutput { silent, device, loopback };

struct AudioSystemDef {
    AudioOutput output = AudioOutput::silent;
    std::string device_name{};  // device: empty for the default device
    int sample_rate = 44100;    // loopback: frames per second
    int channels = 2;           // loopback: 1 or 2
    int max_voices = 128;       // sounds beyond this many at once are dropped (and reported)
    /// Receives one-line reports (fallback to silence, dropped sounds); stderr when empty.
    std::function<void(std::string_view)> report{};
};

struct SourceDef {
    AudioClipRef clip{};
    bool loop = false;
    float pitch = 1.0f;   // playback speed, clamped to 0.01..8
    float volume = 1.0f;  // linear, clamped to 0..1
};

class AudioSystem {
public:
    explicit AudioSystem(AudioSystemDef def = {});
    /// Runs on a backend made by the caller.
    AudioSystem(std::unique_ptr<AudioBackend> backend, AudioSystemDef def = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The output actually in use (silent after a fallback).
    AudioOutput output() const { return output_; }
    /// Name of the backend in use: "silent", "openal", "openal-loopback".
    std::string_view backend_name() const { return backend_->name(); }

    SourceId create_source(const SourceDef& def = {});
    /// Stops the source's sounds and frees it; its id reads as gone from then on.
    void destroy_source(SourceId id);
    bool is_valid(SourceId id) const { return find(id) != nullptr; }

    void set_clip(SourceId id, AudioClipRef clip);
    void set_loop(SourceId id, bool loop);
    void set_pitch(SourceId id, float pitch);
    void set_volume(SourceId id, float volume);
    /// Settings of a source (defaults for a gone one).
    const AudioClipRef& clip(SourceId id) const;
    bool loop(SourceId id) const;
    float pitch(SourceId id) const;
    float volume(SourceId id) const;

    /// Starts the source's own clip from its first frame (nothing when it has no clip).
    void play(SourceId id);
    /// Plays `clip` once over what the source plays, at volume x `volume_scale`. False
    /// when the sound could not start (no clip, gone source, no voice left).
    bool play_one_shot(SourceId id, AudioClipRef clip, float volume_scale = 1.0f);
    /// Stops the source's own clip and all its one-shots.
    void stop(SourceId id);

    /// True while the own clip or any one-shot of the source still sounds.
    bool is_playing(SourceId id) const;
    /// Names of the clips sounding on the source: own clip first, then one-shots in the
    /// order they started.
    std::vector<std::string> playing_clips(SourceId id) const;
    /// True when a clip of that name sounds on the source, as own clip or one-shot.
    bool is_playing_clip(SourceId id, std::string_view clip_name) const;
    /// Play position of the own clip, seconds (0 when it is not playing).
    double position(SourceId id) const;

    /// Global pause of all audio; resuming continues where it stopped.
    void set_paused(bool paused);
    bool is_paused() const { return paused_; }
    /// Gain over everything, linear 0..1.
    void set_master_volume(float volume);
    float master_volume() const { return master_volume_; }

    /// Advances by one frame: the silent clock moves by `dt` seconds of real time and
    /// finished voices are released.
    void update(double dt);

    /// Channels of render() output (loopback only; 0 otherwise).
    int render_channels() const { return backend_->render_channels(); }
    /// Mixes the next out.size() / render_channels() frames into `out` (loopback only).
    bool render(std::span<float> out) { return backend_->render(out); }

private:
    struct OneShot {
        VoiceId voice;
        AudioClipRef clip;
        float volume_scale;
    };
    struct Source {
        std::uint32_t generation = 1;
        bool alive = false;
        AudioClipRef clip;
        bool loop = false;
        float pitch = 1.0f;
        float volume = 1.0f;
        VoiceId own = 0;  // 0: the own clip is not playing
        std::vector<OneShot> one_shots;
    };

    Source* find(SourceId id);
    const Source* find(SourceId id) const;
    bool start(VoiceId id, const AudioClipRef& clip, const VoiceSettings& v);
    void refresh(Source& s);
    void release_finished(Source& s);
    void report(std::string_view line);
    int live_voices() const;

    AudioSystemDef def_;
    std::unique_ptr<AudioBackend> backend_;
    AudioOutput output_ = AudioOutput::silent;
    std::vector<Source> sources_;
    std::vector<std::uint32_t> free_slots_;
    VoiceId next_voice_ = 1;
    bool paused_ = false;
    float master_volume_ = 1.0f;
    bool reported_voice_limit_ = false;
};

}  // namespace bw
