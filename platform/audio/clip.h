// Audio clips: decoded sound data shared by every voice that plays it.
//
// A clip holds interleaved float samples in -1..1, mono or stereo, at its own sample
// rate. Clips come from WAV files (PCM 8/16/24/32-bit or 32-bit float) or from samples
// made in code. A clip never changes once made, so voices share it by pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace bw {

class AudioClip {
public:
    /// Makes a clip of interleaved samples; `samples.size()` must be a multiple of
    /// `channels` (1 or 2) and `sample_rate` positive.
    AudioClip(std::string name, int channels, int sample_rate, std::vector<float> samples);

    /// Name the clip is known by: the file name without extension for loaded clips.
    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    /// Frames per second.
    int sample_rate() const { return sample_rate_; }
    /// Number of frames (one sample per channel each).
    std::int64_t frame_count() const { return frame_count_; }
    /// Duration in seconds at pitch 1.
    double length() const { return static_cast<double>(frame_count_) / sample_rate_; }
    /// Interleaved samples, frame_count() * channels() of them.
    const std::vector<float>& samples() const { return samples_; }

private:
    std::string name_;
    int channels_;
    int sample_rate_;
    std::int64_t frame_count_;
    std::vector<float> samples_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

/// Loads a WAV file; the clip is named after the file's stem. On failure returns nullptr
/// and sets `error` to one line naming the file and the fault.
std::shared_ptr<AudioClip> load_wav(const std::filesystem::path& path,
                                    std::string* error = nullptr);

/// Decodes WAV bytes held in memory; `source` names them in error messages and its stem
/// names the clip.
std::shared_ptr<AudioClip> parse_wav(std::span<const std::uint8_t> bytes,
                                     const std::filesystem::path& source,
                                     std::string* error = nullptr);

/// Writes a clip as 16-bit PCM WAV (samples clipped to -1..1). False with `error` set when
/// the file cannot be written.
bool write_wav(const std::filesystem::path& path, const AudioClip& clip,
               std::string* error = nullptr);

}  // namespace bw
