/*
 * Replaces playback with arithmetic: update alone moves the positions, and the queries read what
 * it left. Finished voices stay in the table until stopped or restarted.
 */
#include "platform/audio/silent_backend.h"

#include <cmath>

namespace bw {

bool SilentBackend::start_voice(VoiceId id, const AudioClipRef& clip, const VoiceSettings& s) {
    // An empty clip starts finished, so update never takes fmod by a zero length.
    voices_[id] = Voice{clip, s, 0.0, clip->frame_count() == 0};
    return true;
}

void SilentBackend::set_voice(VoiceId id, const VoiceSettings& s) {
    if (auto it = voices_.find(id); it != voices_.end()) it->second.settings = s;
}

bool SilentBackend::is_voice_playing(VoiceId id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && !it->second.finished;
}

double SilentBackend::voice_position(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? 0.0 : it->second.position;
}

void SilentBackend::update(double dt) {
    // Written as a negation so that NaN is refused too.
    if (paused_ || !(dt > 0)) return;
    for (auto& [id, v] : voices_) {
        if (v.finished) continue;
        const double length = v.clip->length();
        v.position += dt * static_cast<double>(v.settings.pitch);
        if (v.position < length) continue;
        if (v.settings.loop) {
            // In a 2 s clip, 2.5 wraps to 0.5.
            v.position = std::fmod(v.position, length);
        } else {
            v.position = length;
            v.finished = true;
        }
    }
}

}  // namespace bw
