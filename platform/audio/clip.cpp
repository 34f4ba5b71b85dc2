/*
 * Turns WAV bytes into clips of interleaved float samples and writes clips back as 16-bit PCM.
 * load_wav() reads the file and hands the bytes to parse_wav(), which walks the chunks, checks the
 * format with read_format() and converts each sample with decode_sample(). The checks come before
 * any decoding, because the decoder does no bounds or format tests of its own. Failures return
 * null or false and, when the caller passed an error string, fill it with text that explains them.
 */
#include "platform/audio/clip.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

#include "platform/core/file_read.h"

namespace bw {

AudioClip::AudioClip(std::string name, int channels, int sample_rate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      sample_rate_(sample_rate),
      frame_count_(0),
      samples_(std::move(samples)) {
    assert(channels == 1 || channels == 2);
    assert(sample_rate > 0);
    assert(samples_.size() % static_cast<std::size_t>(channels) == 0);
    // Samples are interleaved, so 8 floats in stereo make 4 frames. The division waits until the
    // channel count has been asserted.
    frame_count_ = static_cast<std::int64_t>(samples_.size() / static_cast<std::size_t>(channels_));
}

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
// Marks a wrapper: the real encoding tag sits further on in the chunk.
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t read_u16(const std::uint8_t* p) {
    // Low byte first, whatever the host's order: 0x34 0x12 gives 0x1234.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t read_u32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift, since a top byte of 128 or more would
    // reach the sign bit of an int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct Format {
    std::uint16_t tag = 0;  // kFormatPcm or kFormatFloat once resolved
    int channels = 0;
    std::uint32_t sample_rate = 0;
    int block_align = 0;
    int bits = 0;
};

// Reads a "fmt " chunk body; returns the fault as text, or nothing when it is usable.
std::optional<std::string> read_format(const std::uint8_t* p, std::uint32_t size, Format& f) {
    // Covers the fixed fields read below, the last of which ends at byte 16.
    if (size < 16) return "fmt chunk is " + std::to_string(size) + " bytes, expected at least 16";
    f.tag = read_u16(p);
    f.channels = read_u16(p + 2);
    f.sample_rate = read_u32(p + 4);
    f.block_align = read_u16(p + 12);
    f.bits = read_u16(p + 14);
    if (f.tag == kFormatExtensible) {
        // The sub-format GUID fills bytes 24 to 39, so 40 bytes must be present before it is read.
        if (size < 40) return std::string("extensible fmt chunk is too short");
        f.tag = read_u16(p + 24);  // first two bytes of the sub-format GUID
    }
    if (f.tag != kFormatPcm && f.tag != kFormatFloat)
        return "unsupported encoding (format tag " + std::to_string(f.tag) +
               "), only PCM and float";
    if (f.tag == kFormatPcm && f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
        return "unsupported PCM sample size " + std::to_string(f.bits) + " bits";
    if (f.tag == kFormatFloat && f.bits != 32)
        return "unsupported float sample size " + std::to_string(f.bits) + " bits";
    if (f.channels != 1 && f.channels != 2)
        return std::to_string(f.channels) + " channels, only mono and stereo are supported";
    // The upper bound also keeps the later cast to int within range.
    if (f.sample_rate == 0 || f.sample_rate > 768000)
        return "bad sample rate " + std::to_string(f.sample_rate);
    // The decoder steps through samples by channels and bits alone, so a padded frame would put it
    // out of place. Stereo at 16 bits must declare 2 x 16 / 8 = 4.
    if (f.block_align != f.channels * f.bits / 8)
        return "block align " + std::to_string(f.block_align) + " does not match " +
               std::to_string(f.channels) + " x " + std::to_string(f.bits) + " bits";
    return std::nullopt;
}

// Converts one sample to float; integer formats land in -1 up to just below 1. Expects a format
// that read_format() accepted and enough bytes at p for one sample.
float decode_sample(const std::uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        float v;
        // Copied rather than cast, because p need not be aligned for a float.
        std::memcpy(&v, p, sizeof v);
        // Keeps NaN and infinity out of the clip.
        return std::isfinite(v) ? v : 0.0f;
    }
    switch (f.bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // gives about 0.992.
            return static_cast<float>(static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<std::int16_t>(read_u16(p))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that bit 23 becomes the sign bit, and
            // the shift back down extends it. Bytes 00 00 80 become -8388608, which gives -1.
            std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                       static_cast<std::uint32_t>(p[1]) << 16 |
                                                       static_cast<std::uint32_t>(p[2]) << 24);
            return static_cast<float>(v >> 8) / 8388608.0f;
        }
        default:
            return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(read_u32(p))) /
                                      2147483648.0);
    }
}

}  // namespace

std::shared_ptr<AudioClip> parse_wav(std::span<const std::uint8_t> bytes,
                                     const std::filesystem::path& source, std::string* error) {
    auto fail = [&](const std::string& what) -> std::shared_ptr<AudioClip> {
        if (error) *error = source.string() + ": " + what;
        return nullptr;
    };
    const std::uint8_t* data = bytes.data();
    const std::size_t size = bytes.size();
    if (size < 12) {
        // With at least four bytes a wrong signature can already be told from a file that was cut
        // short.
        if (size >= 4 && std::memcmp(data, "RIFF", 4) != 0) return fail("not a RIFF/WAVE file");
        return fail("truncated: " + std::to_string(size) + " bytes, too short for a WAV header");
    }
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");

    Format format;
    bool have_format = false;
    const std::uint8_t* samples = nullptr;
    std::size_t sample_bytes = 0;
    std::size_t pos = 12;
    // Needs a whole 8-byte chunk header, so a few stray bytes at the end are ignored. It also
    // keeps size - body below from wrapping around.
    while (pos + 8 <= size) {
        const std::uint8_t* chunk = data + pos;
        const std::uint32_t chunk_size = read_u32(chunk + 4);
        const std::size_t body = pos + 8;
        const std::string id(reinterpret_cast<const char*>(chunk), 4);
        // Compared with the bytes left instead of adding to the position, so a huge declared size
        // cannot overflow the sum.
        if (chunk_size > size - body) {
            return fail("truncated: '" + id + "' chunk declares " + std::to_string(chunk_size) +
                        " bytes, " + std::to_string(size - body) + " present");
        }
        if (id == "fmt ") {
            if (auto fault = read_format(data + body, chunk_size, format)) return fail(*fault);
            have_format = true;
        } else if (id == "data") {
            // Only remembered here and decoded after the loop, so 'fmt ' may also follow 'data'.
            // If there are several data chunks, the last one counts.
            samples = data + body;
            sample_bytes = chunk_size;
        }
        // An odd chunk has a pad byte its size leaves out: 5 bytes of body move the position by 6.
        // Unknown chunks are skipped the same way.
        pos = body + chunk_size + (chunk_size & 1u);  // chunks are padded to even sizes
    }
    if (!have_format) return fail("no 'fmt ' chunk");
    if (!samples) return fail("no 'data' chunk");

    // Rounds down, so an incomplete last frame is dropped: 10 bytes at 4 per frame give 2 frames.
    // The division is safe from zero because read_format() has accepted the format.
    const std::size_t frames = sample_bytes / static_cast<std::size_t>(format.block_align);
    if (frames == 0) return fail("no sample frames in the 'data' chunk");
    const std::size_t count = frames * static_cast<std::size_t>(format.channels);
    const std::size_t step = static_cast<std::size_t>(format.bits / 8);
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = decode_sample(samples + i * step, format);
    // The clip takes the file name without its extension, the name that playing clips are looked
    // up by.
    return std::make_shared<AudioClip>(source.stem().string(), format.channels,
                                       static_cast<int>(format.sample_rate), std::move(out));
}

std::shared_ptr<AudioClip> load_wav(const std::filesystem::path& path, std::string* error) {
    std::vector<std::uint8_t> bytes;
    std::string e;
    if (!read_file(path, file_limits::kSound, bytes, e)) {
        if (error) *error = e;
        return nullptr;
    }
    return parse_wav(bytes, path, error);
}

// Writes a 44-byte header and 16-bit samples. The clip is reduced to that depth, so a float clip
// does not come back bit for bit.
bool write_wav(const std::filesystem::path& path, const AudioClip& clip, std::string* error) {
    const auto& s = clip.samples();
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(s.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + data_bytes);
    auto put = [&](const char* tag) { out.insert(out.end(), tag, tag + 4); };
    auto u16 = [&](unsigned v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const auto channels = static_cast<unsigned>(clip.channels());
    const auto rate = static_cast<std::uint32_t>(clip.sample_rate());
    put("RIFF");
    // The RIFF size leaves out its own 8-byte header, hence 44 - 8 = 36 plus the samples.
    u32(36 + data_bytes);
    put("WAVE");
    put("fmt ");
    u32(16);
    u16(kFormatPcm);
    u16(channels);
    u32(rate);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    u32(rate * channels * 2);
    u16(channels * 2);
    u16(16);
    put("data");
    u32(data_bytes);
    for (float v : s) {
        // Without the clamp a sample beyond full scale would not fit in 16 bits. Scaling by 32767
        // maps 1 to 32767 and -1 to -32767.
        const float c = std::clamp(v, -1.0f, 1.0f);
        const auto q = static_cast<std::int16_t>(std::lround(c * 32767.0f));
        u16(static_cast<std::uint16_t>(q));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(reinterpret_cast<const char*>(out.data()),
                   static_cast<std::streamsize>(out.size()));
    // Catches a failed open as well as a failed write, since either leaves the stream in a failed
    // state.
    if (!file) {
        if (error) *error = path.string() + ": cannot write file";
        return false;
    }
    return true;
}

}  // namespace bw
