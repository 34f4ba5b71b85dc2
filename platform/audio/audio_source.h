// AudioSource: the component that plays clips from its object.
//
// Authored fields: clip, loop, playOnAwake, volume (linear 0..1), pitch (speed 0.01..8),
// group ("effects" or "music": the group volume of Audio multiplies the source's volume).
// They may be written at run time: loop, volume and pitch act on what sounds, a new clip
// stops the own clip (one-shots go on). Changes take effect at the next call on the
// source, and at the latest at the end of the frame.
// - Play() starts the own clip from its beginning, replacing what it played.
// - PlayOneShot(clip) plays a clip once, mixed over whatever the source plays; one-shots
//   overlap and no later Play() cuts them. Stop() silences the own clip and every one-shot.
// - isPlaying() is true while the own clip or any one-shot sounds, including during the
//   global pause (see audio.h).
// - With playOnAwake the own clip starts each time the component is enabled, the first
//   time included. Disabling the component or deactivating its object stops its sound;
//   destroying it frees its voice. A source that is not active and enabled does not play.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/clip_asset.h"
#include "platform/core/describe.h"

namespace bw {

class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool loop = false;
    bool playOnAwake = true;
    float volume = 1.0f;
    float pitch = 1.0f;
    std::string group = std::string(Audio::kEffects);

    static void describe(Describe<AudioSource>& d);
    std::string validate() const override;

    /// Starts the own clip from its first frame (nothing without a clip).
    void Play();
    /// Plays `oneShot` once over what the source plays, at volume x `volumeScale`.
    void PlayOneShot(AudioClipRef oneShot) { PlayOneShot(std::move(oneShot), 1.0f); }
    void PlayOneShot(AudioClipRef oneShot, float volumeScale);
    /// Stops the own clip and every one-shot.
    void Stop();
    /// Silences the source like Stop(); the next Play() starts from the beginning.
    void Pause() { Stop(); }

    /// True while the own clip or any one-shot sounds.
    bool isPlaying() const;
    /// True while a clip of that name (the file stem, "click") sounds, own or one-shot.
    bool is_playing_clip(std::string_view clip_name) const;
    /// Names of the sounding clips: own clip first, then one-shots in start order.
    std::vector<std::string> playing_clips() const;
    /// Play position of the own clip in seconds (0 when it is not playing).
    double play_position() const;
    /// The source in the engine's AudioSystem (null until the component first plays).
    SourceId source_id() const { return id_; }

protected:
    void on_enable() override;
    void on_disable() override;
    void late_update() override;
    void on_destroy() override;

private:
    struct Applied {
        AudioClipRef clip;
        bool loop = false;
        float volume = 1.0f;
        float pitch = 1.0f;
    };
    /// Makes the source when needed; false when the component cannot play now.
    bool prepare(const char* operation);
    /// Hands field changes (and the group's volume) to the audio system.
    void apply() const;
    float heard_volume() const;

    Audio* audio_ = nullptr;
    SourceId id_;
    mutable Applied applied_;
};

/// Registers the audio components (idempotent).
void register_audio_types();

}  // namespace bw
