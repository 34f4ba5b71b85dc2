/*
 * Builds WAV files byte by byte in memory and checks what parse_wav, load_wav and write_wav make
 * of them. Small writers append little-endian numbers and chunks to a byte vector; fmt_body turns
 * a WavFields into a format chunk, and riff wraps finished chunks in the file header. Tests start
 * from valid fields, change what they need and compare samples, layout or the error text. The
 * fixture at the end does the same with real files in a folder of its own.
 */
#include "platform/audio/clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>

// g++ 12 at -O2 and above reports the table of cases' designated initializers as "may be used
// uninitialized" when it inlines their destructors (a false report: every member has a
// default).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace bw {
namespace {

using Bytes = std::vector<std::uint8_t>;

// WAV stores numbers low byte first, whatever the host's order: 8000 is 0x1F40 and becomes 40 1F.
void put_u16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
// The low half goes first, which together with put_u16 gives four little-endian bytes.
void put_u32(Bytes& b, std::uint32_t v) {
    put_u16(b, v & 0xFFFF);
    put_u16(b, v >> 16);
}
// Copies exactly four characters without the terminator, so a tag must be padded to four, as in
// "fmt " with its space.
void put_tag(Bytes& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}
// The size field counts the body without its padding. A 3-byte body is written with size 3 and
// takes 12 bytes: 8 of header, 3 of data and a zero that keeps the next chunk at an even offset.
void put_chunk(Bytes& b, const char* tag, const Bytes& body) {
    put_tag(b, tag);
    put_u32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2) b.push_back(0);
}

// What a WAV writer would put in the file; tests change fields to break it.
struct WavFields {
    // The tests use 1 for integer PCM, 3 for float and 2 for ADPCM, which the parser refuses.
    // Tests set these fields with designated initializers, which must follow the order of
    // declaration.
    unsigned tag = 1;
    unsigned channels = 1;
    std::uint32_t rate = 8000;
    unsigned bits = 16;
    int block_align = -1;  // -1: channels * bits / 8
    // When set, fmt_body writes 0xFFFE in place of tag and the real encoding comes from
    // sub_format.
    bool extensible = false;
    unsigned sub_format = 1;
    Bytes data{};
};

// Gives a 16-byte body, or 40 bytes when extensible. Values are written as they stand, even
// impossible ones, so that tests can produce broken headers.
Bytes fmt_body(const WavFields& w) {
    Bytes f;
    // Zero or more overrides the computed value. The division drops fractions: 16-bit mono gives
    // 2, but 12-bit mono gives 1, which is why the 12-bit case sets its own alignment of 2.
    const unsigned align =
        w.block_align >= 0 ? static_cast<unsigned>(w.block_align) : w.channels * w.bits / 8;
    put_u16(f, w.extensible ? 0xFFFE : w.tag);
    put_u16(f, w.channels);
    put_u32(f, w.rate);
    put_u32(f, w.rate * align);
    put_u16(f, align);
    put_u16(f, w.bits);
    if (w.extensible) {
        // Size of the extension that follows: 2 + 4 + 2 + 14 = 22 bytes. Adding to the extension
        // means changing this number too.
        put_u16(f, 22);
        put_u16(f, w.bits);
        put_u32(f, w.channels == 2 ? 3 : 4);
        put_u16(f, w.sub_format);
        const std::uint8_t guid_tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        f.insert(f.end(), guid_tail, guid_tail + 14);
    }
    return f;
}

// The size field leaves out the tag and itself but counts the four bytes of "WAVE", hence the 4.
// The whole file is thus 12 bytes longer than its chunks.
Bytes riff(const Bytes& chunks) {
    Bytes b;
    put_tag(b, "RIFF");
    put_u32(b, static_cast<std::uint32_t>(4 + chunks.size()));
    put_tag(b, "WAVE");
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}

// Uses the usual order, format before data. Tests that need another order or a missing chunk call
// riff themselves.
Bytes wav(const WavFields& w) {
    Bytes chunks;
    put_chunk(chunks, "fmt ", fmt_body(w));
    put_chunk(chunks, "data", w.data);
    return riff(chunks);
}

// Masking the unsigned value keeps the two's complement low 16 bits: -32768 becomes 0x8000, stored
// as 00 80.
Bytes pcm16(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values)
        put_u16(b, static_cast<unsigned>(v) & 0xFFFF);
    return b;
}
// Copies the bit pattern through memcpy, since a cast would convert the value: 0.25f is
// 0x3E800000, stored as 00 00 80 3E.
Bytes floats(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        put_u32(b, u);
    }
    return b;
}

// The path is only a label here: its stem becomes the clip's name and its full text begins each
// error. The bytes come from memory, and error may be null.
std::shared_ptr<AudioClip> parse(const Bytes& bytes, std::string* error) {
    return parse_wav(bytes, "sounds/test_tone.wav", error);
}

TEST(WavParsing, DecodesEverySampleFormatToUnitRange) {
    struct Case {
        const char* what;
        WavFields fields;
        std::vector<float> expected;
    };
    // Integer samples are divided by half their range, so the lowest gives -1 and the highest
    // stays just under 1. For 8 bits the midpoint 128 is silence: (255 - 128) / 128 = 0.9921875.
    // In the 24-bit case 00 00 C0 is 0xC00000, which must be sign-extended to -4194304 before
    // dividing by 8388608 gives -0.5.
    const Case cases[] = {
        {"8-bit unsigned",
         {.bits = 8, .data = {0, 128, 255, 192}},
         {-1.0f, 0.0f, 0.9921875f, 0.5f}},
        {"16-bit", {.data = pcm16({-32768, 0, 16384, -8192})}, {-1.0f, 0.0f, 0.5f, -0.25f}},
        {"24-bit",
         {.bits = 24, .data = {0x00, 0x00, 0x80, 0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}},
         {-1.0f, 0.5f, -0.5f}},
        {"32-bit PCM",
         {.bits = 32, .data = {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40}},
         {-1.0f, 0.5f}},
        {"32-bit float", {.tag = 3, .bits = 32, .data = floats({0.25f, -0.75f})}, {0.25f, -0.75f}},
        {"extensible 16-bit", {.extensible = true, .data = pcm16({16384})}, {0.5f}},
        {"extensible float",
         {.bits = 32, .extensible = true, .sub_format = 3, .data = floats({-0.5f})},
         {-0.5f}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = parse(wav(c.fields), &error);
        // Stops the test when no clip came back, because the lines below dereference it.
        ASSERT_TRUE(clip) << c.what << ": " << error;
        ASSERT_EQ(clip->samples().size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(clip->samples()[i], c.expected[i], 1e-6f) << c.what << " sample " << i;
    }
}

TEST(WavParsing, ReadsLayoutRateAndLength) {
    WavFields s{.channels = 2, .rate = 11025};
    // Writes 22050 values for two channels. A frame holds one sample per channel, so that is 11025
    // frames, or one second at this rate.
    for (int i = 0; i < 11025 * 2; ++i)
        put_u16(s.data, static_cast<unsigned>(i % 7));
    auto clip = parse(wav(s), nullptr);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "test_tone");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->sample_rate(), 11025);
    EXPECT_EQ(clip->frame_count(), 11025);
    EXPECT_DOUBLE_EQ(clip->length(), 1.0);
}

// The LIST chunk takes 8 + 3 + 1 = 12 bytes. A reader that ignored the pad byte would look for the
// next header one byte early and lose its way through the rest of the file.
TEST(WavParsing, SkipsUnknownChunksAndTheirPadByte) {
    WavFields s{.data = pcm16({16384, -16384})};
    Bytes chunks;
    put_chunk(chunks, "LIST", {'a', 'b', 'c'});  // odd size: followed by a pad byte
    put_chunk(chunks, "data", s.data);           // data before fmt is allowed
    put_chunk(chunks, "fmt ", fmt_body(s));
    put_chunk(chunks, "cue ", {1, 2, 3, 4});
    auto clip = parse(riff(chunks), nullptr);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), (std::vector<float>{0.5f, -0.5f}));
}

// Three 16-bit values are 6 bytes and a stereo frame is 4, so one frame is kept and the last 2
// bytes are left out without an error.
TEST(WavParsing, DropsATrailingPartialFrame) {
    auto clip = parse(wav({.channels = 2, .data = pcm16({100, 200, 300})}), nullptr);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frame_count(), 1);
}

TEST(WavParsing, BrokenInputsGiveOneLineNamingFileAndFault) {
    // Applies one change to otherwise valid fields, so the reported fault can only come from that
    // change.
    auto with = [](std::function<void(WavFields&)> change) {
        WavFields s{.data = pcm16({1, 2, 3, 4})};
        change(s);
        return wav(s);
    };
    auto fmt_only = [] {
        Bytes chunks;
        put_chunk(chunks, "fmt ", fmt_body({}));
        return riff(chunks);
    };
    auto data_only = [] {
        Bytes chunks;
        put_chunk(chunks, "data", pcm16({1, 2}));
        return riff(chunks);
    };
    // The 12 zero bytes would also fail as an encoding, channel count and rate. Expecting the size
    // message pins down that the length is checked before the fields are read.
    auto short_fmt = [] {
        Bytes chunks;
        put_chunk(chunks, "fmt ", Bytes(12, 0));
        put_chunk(chunks, "data", pcm16({1, 2}));
        return riff(chunks);
    };
    // Takes the bytes by value, so good itself stays whole for the other cases.
    auto cut = [](Bytes b, std::size_t keep) {
        b.resize(keep);
        return b;
    };
    const Bytes good = with([](WavFields&) {});
    Bytes rifx = good;
    rifx[3] = 'X';
    // Offset 8 is past the "RIFF" tag and the size field, where the form type "WAVE" stands.
    Bytes avi = good;
    std::memcpy(avi.data() + 8, "AVI ", 4);
    const std::string text = "this is a text file, not audio";

    struct Case {
        const char* what;
        Bytes bytes;
        const char* fault;
    };
    // The good file is 52 bytes: a 12-byte header, 8 + 16 for the format and 8 + 8 for the data.
    // Cut to 30, the format body that starts at 20 has 10 bytes left; cut by 3, the data body has
    // 5 of 8.
    const Case cases[] = {
        {"empty file", {}, "truncated: 0 bytes"},
        {"text file", Bytes(text.begin(), text.end()), "not a RIFF/WAVE file"},
        {"big-endian RIFX", rifx, "not a RIFF/WAVE file"},
        {"RIFF but not WAVE", avi, "not a RIFF/WAVE file"},
        {"header only", cut(good, 12), "no 'fmt ' chunk"},
        {"no data chunk", fmt_only(), "no 'data' chunk"},
        {"no fmt chunk", data_only(), "no 'fmt ' chunk"},
        {"fmt cut short", cut(good, 30), "truncated: 'fmt ' chunk declares 16 bytes, 10 present"},
        {"data cut short", cut(good, good.size() - 3),
         "truncated: 'data' chunk declares 8 bytes, 5 present"},
        {"fmt too small", short_fmt(), "fmt chunk is 12 bytes"},
        {"ADPCM", with([](WavFields& s) { s.tag = 2; }), "unsupported encoding (format tag 2)"},
        {"extensible ADPCM", with([](WavFields& s) { s.extensible = true, s.sub_format = 2; }),
         "unsupported encoding (format tag 2)"},
        {"12-bit PCM", with([](WavFields& s) { s.bits = 12, s.block_align = 2; }),
         "unsupported PCM sample size 12 bits"},
        {"64-bit float", with([](WavFields& s) { s.tag = 3, s.bits = 64; }),
         "unsupported float sample size 64 bits"},
        {"six channels", with([](WavFields& s) { s.channels = 6; }), "6 channels"},
        {"no channels", with([](WavFields& s) { s.channels = 0; }), "0 channels"},
        {"zero rate", with([](WavFields& s) { s.rate = 0; }), "bad sample rate 0"},
        {"wrong block align", with([](WavFields& s) { s.block_align = 3; }), "block align 3"},
        {"empty data", with([](WavFields& s) { s.data.clear(); }), "no sample frames"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(parse(c.bytes, &error), nullptr) << c.what;
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix.
        EXPECT_EQ(error.rfind("sounds/test_tone.wav: ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
}

class WavFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the running test's name, so tests of this fixture do not touch each
        // other's files.
        dir_ = std::filesystem::path(BW_BINARY_DIR) / "test_audio_files" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run left behind, so that a stale file cannot make a load succeed.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a test loads it. Binary mode keeps bytes equal to a newline from being translated.
    void write(const std::filesystem::path& p, const Bytes& b) {
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    std::filesystem::path dir_;
};

TEST_F(WavFiles, LoadsAFileNamedAfterItsStem) {
    write(dir_ / "horn.wav", wav({.rate = 22050, .data = pcm16({0, 8192, 16384})}));
    std::string error;
    auto clip = load_wav(dir_ / "horn.wav", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "horn");
    EXPECT_EQ(clip->sample_rate(), 22050);
    EXPECT_EQ(clip->frame_count(), 3);
}

TEST_F(WavFiles, MissingFileAndFolderAreErrorsNamingThePath) {
    // The second case passes the fixture's own folder, which exists but cannot be read as a file
    // and gets a reason of its own.
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {dir_ / "absent.wav", "no such file"}, {dir_, "is a folder, not a file"}};
    for (const auto& [p, reason] : cases) {
        std::string error;
        EXPECT_EQ(load_wav(p, &error), nullptr);
        EXPECT_EQ(error, p.string() + ": " + reason);
    }
}

TEST_F(WavFiles, BrokenFileErrorNamesTheFile) {
    // Starts with the right tag but has 6 bytes, fewer than the 12 of the RIFF header, so the
    // length is what gets reported.
    write(dir_ / "broken.wav", {'R', 'I', 'F', 'F', 0, 0});
    std::string error;
    EXPECT_EQ(load_wav(dir_ / "broken.wav", &error), nullptr);
    EXPECT_EQ(error,
              (dir_ / "broken.wav").string() + ": truncated: 6 bytes, too short for a WAV header");
}

// The 202 samples make 101 stereo frames; an odd number would leave a partial frame, and the sizes
// would not match on reading back.
TEST_F(WavFiles, WrittenClipReadsBackWithin16BitPrecision) {
    std::vector<float> samples;
    for (int i = 0; i < 200; ++i)
        samples.push_back(std::sin(static_cast<float>(i) * 0.1f) * 0.9f);
    samples.push_back(1.5f);  // out of range: clipped
    samples.push_back(-1.5f);
    AudioClip clip("tone", 2, 48000, samples);
    std::string error;
    ASSERT_TRUE(write_wav(dir_ / "tone.wav", clip, &error)) << error;
    auto back = load_wav(dir_ / "tone.wav", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->sample_rate(), 48000);
    ASSERT_EQ(back->samples().size(), samples.size());
    // The tolerance is two 16-bit steps of 1/32768. It covers rounding as well as the top of the
    // range, where 1.5 is clipped to 1 but the highest 16-bit value reads back as 32767/32768.
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR(back->samples()[i], std::clamp(samples[i], -1.0f, 1.0f), 1.0f / 16384) << i;
}

// Missing parent folders are not created; the write fails and says so.
TEST_F(WavFiles, WriteIntoMissingFolderFails) {
    AudioClip clip("x", 1, 8000, {0.0f});
    std::string error;
    EXPECT_FALSE(write_wav(dir_ / "no" / "such" / "x.wav", clip, &error));
    EXPECT_NE(error.find("cannot write file"), std::string::npos);
}

}  // namespace
}  // namespace bw
