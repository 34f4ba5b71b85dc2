/*
 * Checks which sounds an AudioSystem counts as playing, how far they have got and what it reports,
 * by driving it with hand-fed time steps. The tests create sources, start clips or one-shots on
 * them, call update to move time on, then ask by SourceId for the state. Most share a fixture
 * whose system has no device, so a test covering ten seconds of sound finishes at once. Checks sit
 * a little before and after a computed end time, because time moves in whole frames. The last
 * tests build their own systems for the voice limit and for opening a device.
 */
#include "platform/audio/audio_system.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bw {
namespace {

using Names = std::vector<std::string>;

// At 1000 samples a second one sample lasts a millisecond, so 0.5 seconds becomes 500 zero samples
// and lengths come out exact.
AudioClipRef silence(const char* name, double seconds) {
    const int rate = 1000;
    return std::make_shared<AudioClip>(
        name, 1, rate, std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.0f));
}

// A silent audio system with clips of known lengths and a clock in 20 ms frames.
class SilentAudio : public ::testing::Test {
protected:
    // Rounds to whole 20 ms frames: 0.9 gives 45 updates. Rounding rather than truncating matters
    // because a quotient such as 0.08 / 0.02 may land just under the whole number and lose a
    // frame.
    void advance(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / 0.02));
        for (int i = 0; i < frames; ++i)
            audio.update(0.02);
    }

    AudioSystem audio{
        AudioSystemDef{.report = [this](std::string_view l) { reports.emplace_back(l); }}};
    // Holds copies as strings, since the string_view handed to the callback need not outlive the
    // call.
    Names reports;
    AudioClipRef one = silence("one", 1.0);
    AudioClipRef half = silence("half", 0.5);
    AudioClipRef two = silence("two", 2.0);
};

// A definition that names no output gets the silent backend, and choosing it on purpose is not
// worth a report.
TEST_F(SilentAudio, RunsTheSilentBackend) {
    EXPECT_EQ(audio.output(), AudioOutput::silent);
    EXPECT_EQ(audio.backend_name(), "silent");
    EXPECT_TRUE(reports.empty());
}

// Creating a source with a clip does not start it; play does. The 1 s clip is checked at 0.9 s and
// at 1.1 s.
TEST_F(SilentAudio, PlayedClipSoundsUntilItsLengthHasPassed) {
    SourceId s = audio.create_source({.clip = one});
    EXPECT_FALSE(audio.is_playing(s));
    audio.play(s);
    advance(0.9);
    EXPECT_TRUE(audio.is_playing(s));
    EXPECT_TRUE(audio.is_playing_clip(s, "one"));
    EXPECT_NEAR(audio.position(s), 0.9, 1e-6);
    advance(0.2);
    EXPECT_FALSE(audio.is_playing(s));
    EXPECT_FALSE(audio.is_playing_clip(s, "one"));
    EXPECT_EQ(audio.playing_clips(s), Names{});
}

// A clip lasts its length divided by the pitch: 1 s at pitch 2 ends at 0.5 s, at pitch 0.5 it ends
// at 2 s. The two times in a case lie on either side of that end.
TEST_F(SilentAudio, PitchScalesHowLongAClipSounds) {
    struct Case {
        float pitch;
        double still_playing_at, stopped_by;
    };
    const Case cases[] = {{2.0f, 0.46, 0.54}, {0.5f, 1.9, 2.1}, {1.0f, 0.96, 1.04}};
    for (const Case& c : cases) {
        SourceId s = audio.create_source({.clip = one, .pitch = c.pitch});
        audio.play(s);
        advance(c.still_playing_at);
        EXPECT_TRUE(audio.is_playing(s)) << "pitch " << c.pitch;
        // Advances only the remainder, because the clock has already moved to still_playing_at for
        // this source.
        advance(c.stopped_by - c.still_playing_at);
        EXPECT_FALSE(audio.is_playing(s)) << "pitch " << c.pitch;
        audio.destroy_source(s);
    }
}

TEST_F(SilentAudio, LoopingClipKeepsPlayingUntilLoopIsCleared) {
    SourceId s = audio.create_source({.clip = one, .loop = true});
    audio.play(s);
    advance(5.3);
    EXPECT_TRUE(audio.is_playing_clip(s, "one"));
    // 5.3 s into a 1 s loop is five full passes plus 0.3 s, so position is the place within the
    // clip and not the total time played.
    EXPECT_NEAR(audio.position(s), 0.3, 1e-6);
    // Clearing the loop lets the current pass finish: from 0.3 s the clip is at 0.9 s after the
    // next step and past its end after the one that follows.
    audio.set_loop(s, false);
    advance(0.6);
    EXPECT_TRUE(audio.is_playing(s));
    advance(0.2);
    EXPECT_FALSE(audio.is_playing(s));
}

TEST_F(SilentAudio, OneShotsOverlapAndEachCountsWhileItSounds) {
    SourceId s = audio.create_source();
    EXPECT_TRUE(audio.play_one_shot(s, half));
    advance(0.2);
    EXPECT_TRUE(audio.play_one_shot(s, one));
    EXPECT_TRUE(audio.play_one_shot(s, one));
    // One-shots of the same clip are listed once per sounding copy. The parentheses around Names
    // keep the commas within the braces from splitting the macro's arguments.
    EXPECT_EQ(audio.playing_clips(s), (Names{"half", "one", "one"}));
    advance(0.4);  // half ends at 0.5
    EXPECT_EQ(audio.playing_clips(s), (Names{"one", "one"}));
    EXPECT_FALSE(audio.is_playing_clip(s, "half"));
    EXPECT_TRUE(audio.is_playing(s));
    // Both copies of one began at 0.2 s and end at 1.2 s; the clock now reads 1.3 s.
    advance(0.7);
    EXPECT_FALSE(audio.is_playing(s));
}

TEST_F(SilentAudio, PlayReplacesOnlyTheOwnClipAndLeavesOneShots) {
    SourceId s = audio.create_source({.clip = half});
    audio.play_one_shot(s, two);
    audio.play(s);
    // The source's own clip is listed first, although the one-shot was started before it.
    EXPECT_EQ(audio.playing_clips(s), (Names{"half", "two"}));
    advance(0.4);
    audio.play(s);  // restarts the own clip; the one-shot goes on
    EXPECT_EQ(audio.playing_clips(s), (Names{"half", "two"}));
    advance(0.4);
    // The clock reads 0.8 s. Without the restart at 0.4 s the clip would have ended at 0.5 s; with
    // it, it runs until 0.9 s.
    EXPECT_TRUE(audio.is_playing_clip(s, "half"));
    advance(0.2);
    EXPECT_EQ(audio.playing_clips(s), Names{"two"});
    EXPECT_TRUE(audio.is_playing(s));  // own clip done, one-shot still sounds
}

TEST_F(SilentAudio, PlayTwiceRestartsFromTheBeginning) {
    SourceId s = audio.create_source({.clip = one});
    audio.play(s);
    advance(0.6);
    EXPECT_NEAR(audio.position(s), 0.6, 1e-6);
    audio.play(s);
    // The position is back at zero as soon as play returns, before an update has run, hence the
    // exact comparison.
    EXPECT_EQ(audio.position(s), 0.0);
    advance(0.6);  // 1.2 s since the first play: only a restart is still sounding
    EXPECT_TRUE(audio.is_playing(s));
    EXPECT_NEAR(audio.position(s), 0.6, 1e-6);
}

TEST_F(SilentAudio, StopSilencesOwnClipAndEveryOneShot) {
    SourceId s = audio.create_source({.clip = two, .loop = true});
    SourceId other = audio.create_source();
    audio.play(s);
    audio.play_one_shot(s, one);
    audio.play_one_shot(s, half);
    audio.play_one_shot(other, one);
    audio.stop(s);
    EXPECT_FALSE(audio.is_playing(s));
    EXPECT_EQ(audio.playing_clips(s), Names{});
    EXPECT_TRUE(audio.is_playing(other));  // other sources are untouched
    // The source stays usable after stop. Playing it again brings back its own clip alone; the
    // stopped one-shots do not return.
    audio.play(s);
    EXPECT_EQ(audio.playing_clips(s), Names{"two"});
}

TEST_F(SilentAudio, GlobalPauseFreezesEveryClockAndResumesWhereItWas) {
    SourceId s = audio.create_source({.clip = one});
    audio.play(s);
    audio.play_one_shot(s, half);
    advance(0.4);
    audio.set_paused(true);
    EXPECT_TRUE(audio.is_paused());
    SourceId late = audio.create_source({.clip = half});
    audio.play(late);  // started during the pause: waits at its first frame
    // Ten seconds would outlast every clip here, so whatever still sounds afterwards was held by
    // the pause. A paused sound goes on counting as playing.
    advance(10.0);
    EXPECT_EQ(audio.playing_clips(s), (Names{"one", "half"}));
    EXPECT_NEAR(audio.position(s), 0.4, 1e-6);
    EXPECT_EQ(audio.position(late), 0.0);
    EXPECT_TRUE(audio.is_playing(late));
    audio.set_paused(false);
    // Now half has had 0.6 s and is over, one stands at 0.6 s, and late has had only 0.2 s because
    // its clock began at the resume.
    advance(0.2);
    EXPECT_EQ(audio.playing_clips(s), Names{"one"});
    EXPECT_NEAR(audio.position(s), 0.6, 1e-6);
    EXPECT_TRUE(audio.is_playing(late));
    advance(0.5);
    EXPECT_FALSE(audio.is_playing(s));
    EXPECT_FALSE(audio.is_playing(late));
}

// The pitch is set after the one-shot has started and still applies: the 1 s clip ends near 0.5 s.
// The 0.5f passed to play_one_shot does not slow it down, or it would still be sounding at 0.54 s.
TEST_F(SilentAudio, SourcePitchReachesItsOneShots) {
    SourceId s = audio.create_source();
    audio.play_one_shot(s, one, 0.5f);
    audio.set_pitch(s, 2.0f);
    advance(0.46);
    EXPECT_TRUE(audio.is_playing(s));
    advance(0.08);
    EXPECT_FALSE(audio.is_playing(s));
}

TEST_F(SilentAudio, ChangingTheClipStopsTheOwnClipButNotOneShots) {
    SourceId s = audio.create_source({.clip = one});
    audio.play(s);
    audio.play_one_shot(s, two);
    audio.set_clip(s, one);  // same clip: nothing changes
    EXPECT_EQ(audio.playing_clips(s), (Names{"one", "two"}));
    // A different clip ends the old one but does not start by itself; that takes the play call
    // below.
    audio.set_clip(s, half);
    EXPECT_EQ(audio.playing_clips(s), Names{"two"});
    audio.play(s);
    EXPECT_EQ(audio.playing_clips(s), (Names{"half", "two"}));
}

// Playing a source without a clip does nothing, and a null clip is refused with false.
TEST_F(SilentAudio, NothingToPlayStartsNothing) {
    SourceId s = audio.create_source();
    audio.play(s);
    EXPECT_FALSE(audio.is_playing(s));
    EXPECT_FALSE(audio.play_one_shot(s, nullptr));
    EXPECT_FALSE(audio.is_playing(s));
}

// Values given at creation are limited in the same way as those given to the setters: pitch to
// 0.01 through 8, volume to 0 through 1.
TEST_F(SilentAudio, SettingsAreClampedToTheirRanges) {
    SourceId s = audio.create_source({.pitch = 100.0f, .volume = 3.0f});
    EXPECT_EQ(audio.pitch(s), 8.0f);
    EXPECT_EQ(audio.volume(s), 1.0f);
    audio.set_pitch(s, -1.0f);
    audio.set_volume(s, -1.0f);
    EXPECT_EQ(audio.pitch(s), 0.01f);
    EXPECT_EQ(audio.volume(s), 0.0f);
    // NaN compares false with both limits, so it needs its own rule; pitch falls back to 1.
    audio.set_pitch(s, NAN);
    EXPECT_EQ(audio.pitch(s), 1.0f);
}

TEST_F(SilentAudio, DestroyedSourceReadsAsGoneEvenWhenItsSlotIsReused) {
    SourceId old = audio.create_source({.clip = one, .loop = true});
    audio.play(old);
    audio.destroy_source(old);
    EXPECT_FALSE(audio.is_valid(old));
    EXPECT_FALSE(audio.is_playing(old));

    SourceId fresh = audio.create_source({.clip = two});
    // The slot is taken again, yet the handles differ, so a handle must carry more than its index
    // for old and fresh to be told apart.
    EXPECT_EQ(fresh.index, old.index);
    EXPECT_NE(fresh, old);
    audio.play(fresh);
    audio.stop(old);  // a stale handle must not reach the new source
    audio.set_clip(old, half);
    EXPECT_EQ(audio.playing_clips(fresh), Names{"two"});
    EXPECT_FALSE(audio.play_one_shot(old, one));
    EXPECT_EQ(audio.clip(old), nullptr);
    // A default-built handle names no source.
    EXPECT_FALSE(audio.is_valid(SourceId{}));
}

TEST(AudioVoiceLimit, SoundsBeyondTheLimitAreDroppedAndReportedOnce) {
    // Declared before the system, so it is destroyed after it and the reference held by the report
    // callback stays valid for the system's whole life.
    Names reports;
    AudioSystem audio(
        {.max_voices = 2, .report = [&](std::string_view l) { reports.emplace_back(l); }});
    auto clip = silence("shot", 0.1);
    SourceId s = audio.create_source();
    EXPECT_TRUE(audio.play_one_shot(s, clip));
    EXPECT_TRUE(audio.play_one_shot(s, clip));
    EXPECT_FALSE(audio.play_one_shot(s, clip));
    EXPECT_FALSE(audio.play_one_shot(s, clip));
    // Two sounds were dropped but one line was written, which keeps a busy scene from flooding the
    // log.
    EXPECT_EQ(reports, Names{"audio: no free voice for 'shot', sound dropped"});
    for (int i = 0; i < 10; ++i)
        audio.update(0.02);  // both end and free their voices
    EXPECT_TRUE(audio.play_one_shot(s, clip));
}

TEST(AudioDevice, FallsBackToSilenceWithOneLineWhenNoDeviceOpens) {
    Names reports;
    AudioSystem audio({.output = AudioOutput::device,
                       .device_name = "no such device",
                       .report = [&](std::string_view l) { reports.emplace_back(l); }});
    EXPECT_EQ(audio.output(), AudioOutput::silent);
    // An ASSERT, because the checks below index reports[0] and must not run on an empty list.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("no such device"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("without sound"), std::string::npos) << reports[0];

    SourceId s = audio.create_source({.clip = silence("one", 1.0)});
    audio.play(s);
    // The fallback keeps time like the chosen silent backend, also in coarse steps: 0.5 s is
    // inside the 1 s clip, 1.1 s is past it.
    audio.update(0.5);
    EXPECT_TRUE(audio.is_playing(s));
    audio.update(0.6);
    EXPECT_FALSE(audio.is_playing(s));
}

TEST(AudioDevice, DefaultDeviceTracksPlayAndStop) {
    // Under the test environment's null driver this is a real OpenAL device with no
    // output; with no driver at all it is the silent fallback. Either way state holds.
    AudioSystem audio({.output = AudioOutput::device, .report = [](std::string_view) {}});
    // Looped so that the clip cannot run out on its own; only stop may end it, whichever backend
    // is in use.
    SourceId s = audio.create_source({.clip = silence("hum", 5.0), .loop = true});
    audio.play(s);
    audio.update(0.02);
    EXPECT_TRUE(audio.is_playing_clip(s, "hum"));
    audio.set_paused(true);
    EXPECT_TRUE(audio.is_playing(s));
    audio.set_paused(false);
    audio.stop(s);
    EXPECT_FALSE(audio.is_playing(s));
}

}  // namespace
}  // namespace bw
