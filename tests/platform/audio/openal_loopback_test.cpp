/*
 * Plays generated sine tones through the audio system's loopback output and measures the rendered
 * samples for level, peak and frequency. The fixture owns one mono system per test, and rendering
 * is what moves the mixer forward, so no test sleeps. The usual path is to create a source, play
 * it, render a short block to get past a gain ramp, then render and measure a second block. Two
 * tests outside the fixture build their own system, for stereo output and for a rejected channel
 * count.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_system.h"

namespace bw {
namespace {

constexpr int kOutputRate = 44100;

// At the default amplitude of 0.5 a sine has an RMS of 0.5 / sqrt(2), about 0.354, which is why
// the tests below accept anything above 0.25 as the tone being heard. A looped tone joins smoothly
// only if it holds whole cycles, as 440 Hz over one second does.
AudioClipRef tone(const char* name, int rate, double seconds, double hz, float amplitude = 0.5f) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude *
               static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
    return std::make_shared<AudioClip>(name, 1, rate, std::move(s));
}

double rms(const std::vector<float>& b) {
    double sum = 0;
    for (float v : b)
        sum += static_cast<double>(v) * v;
    return b.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(b.size()));
}

float peak(const std::vector<float>& b) {
    float p = 0;
    for (float v : b)
        p = std::max(p, std::fabs(v));
    return p;
}

// Frequency of a mono block from its rising zero crossings.
double frequency(const std::vector<float>& b) {
    // Counts one crossing per cycle. A half-second block has 22050 samples, so 220 crossings give
    // 220 * 44100 / 22050 = 440 Hz. One crossing more or less at the block's edges shifts that by
    // 2 Hz, inside the 2% tolerance used below.
    int rising = 0;
    for (std::size_t i = 1; i < b.size(); ++i)
        if (b[i - 1] < 0.0f && b[i] >= 0.0f) ++rising;
    return rising * kOutputRate / static_cast<double>(b.size());
}

// The real OpenAL Soft mixer rendering mono float frames into memory.
class Loopback : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test measures a system that
        // fell back to another output.
        ASSERT_EQ(audio.output(), AudioOutput::loopback) << report;
        ASSERT_EQ(audio.render_channels(), 1);
    }
    // Also used with its result dropped, just to move playback on. It uses EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    std::vector<float> render(double seconds) {
        std::vector<float> out(static_cast<std::size_t>(seconds * kOutputRate));
        EXPECT_TRUE(audio.render(out));
        return out;
    }

    // Must stay declared before audio: members are built in this order, and the report callback
    // may write here while audio is still being constructed.
    std::string report;
    AudioSystem audio{{.output = AudioOutput::loopback,
                       .sample_rate = kOutputRate,
                       .channels = 1,
                       .report = [this](std::string_view l) { report = l; }}};
};

TEST_F(Loopback, NothingPlayingRendersSilence) {
    EXPECT_EQ(peak(render(0.1)), 0.0f);
}

TEST_F(Loopback, ToneIsHeardAtItsFrequencyWhateverTheClipRate) {
    struct Case {
        int clip_rate;
        float pitch;
        double expected_hz;
    };
    const Case cases[] = {{44100, 1.0f, 440},
                          {22050, 1.0f, 440},
                          {48000, 1.0f, 440},
                          {22050, 2.0f, 880},
                          {44100, 0.5f, 220}};
    // The expected pitch does not depend on the clip's own rate, since the mixer resamples to
    // 44100 Hz. Only the pitch factor moves it: 440 * 2.0 = 880 and 440 * 0.5 = 220.
    for (const Case& c : cases) {
        SourceId s = audio.create_source(
            {.clip = tone("a440", c.clip_rate, 1.0, 440), .loop = true, .pitch = c.pitch});
        audio.play(s);
        render(0.05);  // past the start ramp
        const auto block = render(0.5);
        EXPECT_GT(rms(block), 0.25) << c.clip_rate << " Hz clip, pitch " << c.pitch;
        EXPECT_NEAR(frequency(block), c.expected_hz, c.expected_hz * 0.02)
            << c.clip_rate << " Hz clip, pitch " << c.pitch;
        audio.destroy_source(s);
        // Lets the destroyed source fade out, so its tail does not leak into the next case's
        // measurement.
        render(0.05);
    }
}

TEST_F(Loopback, PauseSilencesOutputAndResumeBringsItBack) {
    SourceId s = audio.create_source({.clip = tone("a440", 44100, 1.0, 440), .loop = true});
    audio.play(s);
    EXPECT_GT(rms(render(0.1)), 0.25);
    audio.set_paused(true);
    render(0.05);  // the mixer fades out
    EXPECT_LT(peak(render(0.2)), 1e-5f);
    EXPECT_TRUE(audio.is_playing(s));
    audio.set_paused(false);
    render(0.05);
    EXPECT_GT(rms(render(0.1)), 0.25);
}

TEST_F(Loopback, SoundStartedDuringThePauseWaitsForTheResume) {
    audio.set_paused(true);
    SourceId s = audio.create_source({.clip = tone("a440", 44100, 1.0, 440), .loop = true});
    audio.play(s);
    // No block is skipped first, unlike in the test above: the source was never audible, so there
    // is no fade to wait for.
    EXPECT_LT(peak(render(0.2)), 1e-5f);
    EXPECT_TRUE(audio.is_playing(s));
    audio.set_paused(false);
    render(0.05);
    EXPECT_GT(rms(render(0.1)), 0.25);
}

TEST_F(Loopback, ClipThatDoesNotLoopEndsAndFallsSilent) {
    SourceId s = audio.create_source({.clip = tone("blip", 44100, 0.1, 440)});
    audio.play(s);
    EXPECT_TRUE(audio.is_playing(s));
    EXPECT_GT(rms(render(0.05)), 0.2);
    // With the block above this makes 0.15 s, past the clip's 0.1 s end.
    render(0.1);
    EXPECT_FALSE(audio.is_playing(s));
    EXPECT_EQ(peak(render(0.1)), 0.0f);
    audio.update(0.02);
    EXPECT_EQ(audio.playing_clips(s), std::vector<std::string>{});
}

TEST_F(Loopback, StopSilencesOwnClipAndOneShots) {
    SourceId s = audio.create_source({.clip = tone("a440", 44100, 1.0, 440), .loop = true});
    audio.play(s);
    // Two seconds long, so it would still be sounding in the blocks below. Silence there shows
    // that stop cut it, not that it ran out.
    audio.play_one_shot(s, tone("a660", 44100, 2.0, 660));
    EXPECT_GT(rms(render(0.1)), 0.25);
    audio.stop(s);
    render(0.05);
    EXPECT_LT(peak(render(0.1)), 1e-5f);
}

TEST_F(Loopback, VolumeAndOneShotScaleSetTheLevel) {
    SourceId s = audio.create_source({.clip = tone("a440", 44100, 1.0, 440), .loop = true});
    audio.play(s);
    render(0.05);
    const double full = rms(render(0.2));
    audio.set_volume(s, 0.25f);
    // Skips the glide from the old volume to the new one, which would pull the measured ratio
    // above 0.25.
    render(0.05);
    EXPECT_NEAR(rms(render(0.2)) / full, 0.25, 0.02);
    audio.stop(s);

    audio.set_volume(s, 0.5f);
    // The source volume and the one-shot's own scale multiply: 0.5 * 0.5 = 0.25 of the full level.
    // The own clip was stopped above, so the one-shot is all that is measured.
    audio.play_one_shot(s, tone("a440", 44100, 1.0, 440), 0.5f);
    render(0.05);
    EXPECT_NEAR(rms(render(0.2)) / full, 0.25, 0.02);
}

TEST_F(Loopback, OneShotMixesOverTheOwnClip) {
    SourceId s = audio.create_source({.clip = tone("low", 44100, 1.0, 440, 0.3f), .loop = true});
    audio.play(s);
    render(0.05);
    const double alone = rms(render(0.1));
    audio.play_one_shot(s, tone("high", 44100, 0.5, 1320, 0.3f));
    const double both = rms(render(0.1));
    // Two uncorrelated tones of equal level: the power doubles.
    EXPECT_NEAR(both / alone, std::sqrt(2.0), 0.1);
    EXPECT_EQ(audio.playing_clips(s), (std::vector<std::string>{"low", "high"}));
}

TEST(LoopbackStereo, MonoSourceReachesBothChannels) {
    AudioSystem audio({.output = AudioOutput::loopback, .channels = 2});
    ASSERT_EQ(audio.render_channels(), 2);
    SourceId s = audio.create_source({.clip = tone("a440", 44100, 1.0, 440), .loop = true});
    audio.play(s);
    // Stereo frames are interleaved, so 8820 frames need 17640 floats, with the left sample of
    // frame i at 2 * i and the right one after it.
    std::vector<float> out(2 * 8820);
    audio.render(out);
    double left = 0, right = 0;
    // Measures only the second half, past the start ramp. The sum covers 4410 frames, so the bound
    // of 100 below asks for a mean magnitude of about 0.023, enough to rule out a silent channel.
    for (std::size_t i = 4410; i < 8820; ++i) {
        left += std::fabs(out[2 * i]);
        right += std::fabs(out[2 * i + 1]);
    }
    EXPECT_GT(left, 100.0);
    EXPECT_NEAR(left / right, 1.0, 0.05);
}

// A bad setting does not make construction fail: the object stays usable with silent output, and
// render returns false to say that nothing was rendered.
TEST(LoopbackSetup, BadChannelCountFallsBackToSilenceWithAReport) {
    std::string report;
    AudioSystem audio({.output = AudioOutput::loopback,
                       .channels = 6,
                       .report = [&](std::string_view l) { report = l; }});
    EXPECT_EQ(audio.output(), AudioOutput::silent);
    EXPECT_NE(report.find("channels must be 1 or 2"), std::string::npos) << report;
    std::vector<float> out(64);
    EXPECT_FALSE(audio.render(out));
}

}  // namespace
}  // namespace bw
