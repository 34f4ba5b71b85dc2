/*
 * Drives a SoundManager in a small loaded scene and checks which clips its operations leave
 * sounding. SetUp registers the types and creates the clips before it loads the scene that names
 * them, so a test body begins with the music already running. Tests act through manager() or, by
 * reflected name, through call(), and read the outcome from playing_clips(), play_position() and
 * the source's clip. Two kinds of sound are told apart: one-shots, which overlap, and working
 * sounds, which take over the effects source's own clip.
 */
#include "gameplay/sound_manager.h"

#include <gtest/gtest.h>

#include "game/game_types.h"
#include "tests/platform/audio/audio_fixture.h"

namespace bw::test {
namespace {

// "Sound" carries the effects source and the SoundManager; "Music" loops the music.
class SoundManagerTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        register_game_types();
        // The lengths matter to the timing tests: a click of 0.1 outlasts a frame of 0.02, and the
        // tool sound of 1.0 is still running after 0.6.
        wav("click", 0.1);
        wav("horn", 0.9);
        wav("gameover", 2.0);
        wav("complete", 2.0);
        wav("tool", 1.0);
        wav("brake", 1.0);
        wav("blast", 2.0);
        wav("drill", 1.2);
        wav("cutter", 1.2);
        wav("shot", 0.5);
        wav("music", 5.0);
        load(R"({"objects": [
            {"name": "Music", "components": [
                {"type": "AudioSource", "clip": {"asset": "sounds/music"}, "loop": true}]},
            {"name": "Sound", "components": [
                {"type": "AudioSource", "playOnAwake": false},
                {"type": "SoundManager", "source": {"ref": "."}, "source1": {"ref": "/Music"},
                 "buttonClip": {"asset": "sounds/click"}, "horn": {"asset": "sounds/horn"},
                 "gameoverclip": {"asset": "sounds/gameover"},
                 "gamecompleteclip": {"asset": "sounds/complete"},
                 "collision": {"asset": "sounds/tool"}, "carbreak": {"asset": "sounds/brake"},
                 "BlastSound": {"asset": "sounds/blast"}, "drillSound": {"asset": "sounds/drill"},
                 "cuttersound": {"asset": "sounds/cutter"}, "firesound": {"asset": "sounds/shot"}}]}]})");
        // This frame lets Music start by itself, since its source, unlike the one on Sound, does
        // not switch playOnAwake off.
        frames(1, 0.02f);
    }
    SoundManager& manager() { return at<SoundManager>("/Sound"); }
    AudioSource& effects() { return at("/Sound"); }
    AudioSource& music() { return at("/Music"); }
    /// Calls an operation by its reflected name, as buttons and scripts do.
    void call(const char* operation) {
        const MethodInfo* m = manager().type_info().method(operation, 0);
        // A failed ASSERT returns from call() only, so the null method is not invoked but the
        // calling test carries on.
        ASSERT_NE(m, nullptr) << operation;
        ReadContext ctx;
        m->invoke(&manager(), nullptr, ctx);
    }
};

TEST_F(SoundManagerTest, EachEffectOperationPlaysItsClipOnceOverTheSource) {
    // The working sounds are left out because they set the source's clip, which the last check in
    // the loop requires to stay null.
    const std::pair<const char*, const char*> cases[] = {
        {"playClickSound", "click"},
        {"hornSound", "horn"},
        {"playGameOverClip", "gameover"},
        {"playGameCompClip", "complete"},
        {"playCarBreak", "brake"},
        {"BlastSoundPlay", "blast"},
        {"FireSound", "shot"},
    };
    for (const auto& [operation, clip] : cases) {
        SCOPED_TRACE(operation);
        // No time passes between cases, so without this stop the horn would still be listed when
        // playGameOverClip is checked.
        effects().Stop();
        call(operation);
        EXPECT_EQ(effects().playing_clips(), Names{clip});
        EXPECT_EQ(effects().clip, nullptr) << "a one-shot leaves the source's own clip alone";
    }
}

TEST_F(SoundManagerTest, TwoClicksInQuickSuccessionBothSound) {
    manager().playClickSound();
    // Only 0.02 passes, so the first click is still sounding and the list has to hold its name
    // twice.
    frames(1, 0.02f);
    manager().playClickSound();
    EXPECT_EQ(effects().playing_clips(), (Names{"click", "click"}));
}

TEST_F(SoundManagerTest, PlayCollisionTwiceRestartsTheWorkingSoundFromItsBeginning) {
    manager().playCollision();
    // Moves the sound well away from its start, so that the later position of 0 can only come from
    // a restart.
    advance(0.6);
    EXPECT_NEAR(effects().play_position(), 0.6, 1e-3);
    manager().playCollision();
    EXPECT_TRUE(effects().is_playing_clip("tool"));
    EXPECT_NEAR(effects().play_position(), 0.0, 1e-9);
    EXPECT_EQ(effects().playing_clips(), Names{"tool"}) << "one working sound, not two";
}

TEST_F(SoundManagerTest, SetAndPlayReplacesTheWorkingSoundButNotTheOneShots) {
    manager().hornSound();
    manager().playCollision();
    manager().drillSoundPlay();
    // The source's own clip is listed before the one-shots, so drill precedes horn although the
    // horn started first.
    EXPECT_EQ(effects().playing_clips(), (Names{"drill", "horn"}));
    manager().cutterSoundPlay();
    EXPECT_EQ(effects().playing_clips(), (Names{"cutter", "horn"}));
}

TEST_F(SoundManagerTest, SetAndStopSilencesWhateverTheSourcePlays) {
    // The mixed pairs, such as playCollision with drillSoundStop, show that a stop does not depend
    // on which working sound was started.
    const std::pair<const char*, const char*> cases[] = {
        {"playCollision", "StopCollisionSound"}, {"drillSoundPlay", "drillSoundStop"},
        {"cutterSoundPlay", "cutterSoundStop"},  {"playCollision", "drillSoundStop"},
        {"playCollision", "cutterSoundStop"},    {"drillSoundPlay", "StopCollisionSound"},
    };
    for (const auto& [play, stop] : cases) {
        SCOPED_TRACE(std::string(play) + " then " + stop);
        call(play);
        // Adds a one-shot over the working sound, so the empty list after the stop covers both
        // kinds.
        call("playClickSound");
        ASSERT_TRUE(effects().isPlaying());
        call(stop);
        EXPECT_EQ(effects().playing_clips(), Names{});
    }
}

TEST_F(SoundManagerTest, DrillSoundStopSetsTheDrillClipBeforeStopping) {
    manager().playCollision();
    manager().drillSoundStop();
    // The clip was the tool sound after playCollision, so finding the drill clip here proves that
    // the stop assigned it.
    EXPECT_EQ(effects().clip, manager().drillSound);
    EXPECT_FALSE(effects().isPlaying());
}

TEST_F(SoundManagerTest, StopBackgroundMusicLeavesTheEffectsPlaying) {
    // Without this guard the later check for silence would also pass if the music had never
    // started.
    ASSERT_TRUE(music().is_playing_clip("music"));
    manager().playCollision();
    manager().BlastSoundPlay();
    manager().stopbackgroundmusic();
    EXPECT_FALSE(music().isPlaying());
    EXPECT_EQ(effects().playing_clips(), (Names{"tool", "blast"}));
}

TEST_F(SoundManagerTest, HornAndCollisionOperationsWriteDiagnosticLines) {
    manager().hornSound();
    manager().playCollision();
    manager().StopCollisionSound();
    EXPECT_TRUE(debug_log().contains("SoundManager: horn"));
    EXPECT_TRUE(debug_log().contains("SoundManager: collision sound plays"));
    EXPECT_TRUE(debug_log().contains("SoundManager: collision sound stops"));
}

TEST_F(SoundManagerTest, WithoutSourcesTheOperationsDoNothing) {
    manager().source.reset();
    manager().source1.reset();
    // Walking the reflected methods covers a newly added operation without a change here.
    for (const auto& m : manager().type_info().methods)
        call(m.name.c_str());
    EXPECT_FALSE(effects().isPlaying());
    // stopbackgroundmusic is among the operations just called, but with source1 cleared it cannot
    // reach the music, which still exists in the scene.
    EXPECT_TRUE(music().isPlaying());
}

TEST_F(SoundManagerTest, FieldsAreDescribedInTheirAuthoredOrder) {
    Names names;
    for (const auto& f : manager().type_info().fields)
        names.push_back(f.name);
    // The comparison is of whole lists, so adding, renaming or moving a reflected field fails
    // here.
    EXPECT_EQ(names, (Names{"source", "source1", "buttonClip", "horn", "gameoverclip",
                            "gamecompleteclip", "collision", "carbreak", "BlastSound", "drillSound",
                            "cuttersound", "firesound"}));
}

}  // namespace
}  // namespace bw::test
