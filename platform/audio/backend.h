// The interface between the audio system and what makes (or pretends to make) sound.
//
// A backend plays voices: one clip each, from its first frame, with loop, pitch and gain.
// The audio system decides which voices exist; the backend only sounds them and says
// whether each is still sounding. A voice paused by the global pause still counts as
// sounding. Voice ids are chosen by the caller and never reused.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/audio/clip.h"

namespace bw {

using VoiceId = std::uint64_t;

/// Live settings of a voice.
struct VoiceSettings {
    bool loop = false;
    float pitch = 1.0f;  // playback speed factor, > 0
    float gain = 1.0f;   // linear, 0..1
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Short name for reports: "silent", "openal", "openal-loopback".
    virtual std::string_view name() const = 0;

    /// Starts `clip` from its first frame on a new voice (held back while paused). False
    /// when the backend has no voice left.
    virtual bool start_voice(VoiceId id, const AudioClipRef& clip, const VoiceSettings& s) = 0;
    /// Changes the settings of a sounding voice.
    virtual void set_voice(VoiceId id, const VoiceSettings& s) = 0;
    /// Silences a voice and forgets it; unknown ids are ignored.
    virtual void stop_voice(VoiceId id) = 0;
    /// True while the voice has sound left (a paused voice has).
    virtual bool is_voice_playing(VoiceId id) const = 0;
    /// Play position within the clip, seconds (0 for unknown voices).
    virtual double voice_position(VoiceId id) const = 0;

    /// Global pause: every voice holds its position and is silent until resumed.
    virtual void set_paused(bool paused) = 0;
    /// Gain applied to everything, linear 0..1.
    virtual void set_master_gain(float gain) = 0;
    /// Advances by one frame of `dt` seconds (the silent backend's clock; housekeeping).
    virtual void update(double dt) = 0;

    /// Channels of rendered output (loopback only; 0 otherwise).
    virtual int render_channels() const { return 0; }
    /// Mixes the next `out.size() / render_channels()` frames into `out` (loopback only).
    /// False when this backend does not render to memory.
    virtual bool render(std::span<float> out) {
        (void)out;
        return false;
    }
};

}  // namespace bw
