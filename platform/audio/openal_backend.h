// The OpenAL Soft backend: real output on a sound device, or into memory (loopback).
//
// One AL source per voice, taken from a pool that grows on demand; clips are uploaded
// once as AL buffers and kept while the clip lives. Whether a voice still sounds is the
// source's own state, so it is exact between updates too. The global pause pauses the
// sounding sources and plays them again on resume; voices started while paused wait.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/backend.h"

namespace bw {

class OpenALBackend final : public AudioBackend {
public:
    /// Opens a sound device (`device_name` empty: the default one). nullptr with `error`
    /// set when no device opens.
    static std::unique_ptr<OpenALBackend> open_device(const std::string& device_name,
                                                      std::string* error = nullptr);
    /// Opens a loopback device that renders float samples into memory through render();
    /// `channels` 1 or 2. nullptr with `error` set when the extension or format is missing.
    static std::unique_ptr<OpenALBackend> open_loopback(int sample_rate, int channels,
                                                        std::string* error = nullptr);
    ~OpenALBackend() override;

    std::string_view name() const override;
    bool start_voice(VoiceId id, const AudioClipRef& clip, const VoiceSettings& s) override;
    void set_voice(VoiceId id, const VoiceSettings& s) override;
    void stop_voice(VoiceId id) override;
    bool is_voice_playing(VoiceId id) const override;
    double voice_position(VoiceId id) const override;
    void set_paused(bool paused) override;
    void set_master_gain(float gain) override;
    void update(double dt) override;
    int render_channels() const override;
    bool render(std::span<float> out) override;

    struct Impl;

private:
    explicit OpenALBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace bw
