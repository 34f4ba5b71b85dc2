// The silent backend: no device, same timing. Headless runs use it.
//
// Play positions advance by dt x pitch on each update; a clip that does not loop ends
// once its length is reached, a looping one wraps. While paused nothing advances.
#pragma once

#include <unordered_map>

#include "platform/audio/backend.h"

namespace bw {

class SilentBackend final : public AudioBackend {
public:
    std::string_view name() const override { return "silent"; }
    bool start_voice(VoiceId id, const AudioClipRef& clip, const VoiceSettings& s) override;
    void set_voice(VoiceId id, const VoiceSettings& s) override;
    void stop_voice(VoiceId id) override { voices_.erase(id); }
    bool is_voice_playing(VoiceId id) const override;
    double voice_position(VoiceId id) const override;
    void set_paused(bool paused) override { paused_ = paused; }
    void set_master_gain(float) override {}
    void update(double dt) override;

private:
    struct Voice {
        AudioClipRef clip;
        VoiceSettings settings;
        double position = 0;  // seconds into the clip
        bool finished = false;
    };
    std::unordered_map<VoiceId, Voice> voices_;
    bool paused_ = false;
};

}  // namespace bw
