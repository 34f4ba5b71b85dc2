/*
 * Loads small scenes with a UISoundManager and checks what its background and effects sources play
 * after each call. SetUp only registers types and creates clips; each test loads its own scene,
 * because the death clips and the number of managers vary. The manager is then reached through the
 * static Instance(), so what ui() returns depends on the scene loaded last.
 */
#include "menus/ui_sound_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "game/game_types.h"
#include "tests/platform/audio/audio_fixture.h"

namespace bw::test {
namespace {

// "UI" carries the manager; City, Mission and Effects its three sources.
class UISoundManagerTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        register_game_types();
        for (const char* name :
             {"city", "mission", "mission2", "objective", "button", "m0", "m1", "m2", "f0", "f1"})
            wav(name, 2.0);
    }
    // Both parameters are JSON arrays pasted unchanged into the scene text. The defaults give
    // three male clips and two female ones, numbers that the tests of the loaded list and of the
    // random draw rely on.
    void load_ui(
        const std::string& male = R"([{"asset": "sounds/m0"}, {"asset": "sounds/m1"},
                                                {"asset": "sounds/m2"}])",
        const std::string& female = R"([{"asset": "sounds/f0"}, {"asset": "sounds/f1"}])") {
        load(R"({"objects": [
            {"name": "City", "components": [{"type": "AudioSource", "playOnAwake": false}]},
            {"name": "Mission", "components": [{"type": "AudioSource", "playOnAwake": false}]},
            {"name": "Effects", "components": [{"type": "AudioSource", "playOnAwake": false}]},
            {"name": "UI", "components": [{"type": "UISoundManager",
                "bgAmbientCity": {"ref": "/City"}, "bgMission": {"ref": "/Mission"},
                "effects": {"ref": "/Effects"}, "mmSound": {"asset": "sounds/button"},
                "buttonSound": {"asset": "sounds/button"},
                "maleDeathSounds": )" +
             male + R"(, "femaleDeathSounds": )" + female + "}]}]}");
        // Start has to run before the tests look at the sources, since it sets the loop flags.
        frames(1, 0.02f);
    }
    UISoundManager& ui() { return *UISoundManager::Instance(); }
    AudioClipRef clip(const char* name) {
        return load_clip(engine().resources(), std::string("sounds/") + name);
    }
};

TEST_F(UISoundManagerTest, InstanceIsTheSceneOneAndStartSetsTheBackgroundsToLoop) {
    load_ui();
    EXPECT_EQ(&ui(), &at<UISoundManager>("/UI"));
    // The scene text sets no loop flag, so a true value here comes from the manager.
    EXPECT_TRUE(at("/City").loop);
    EXPECT_TRUE(at("/Mission").loop);
    EXPECT_FALSE(at("/Effects").loop);
    EXPECT_EQ(ui().maleDeathSounds.size(), 3u);
}

TEST_F(UISoundManagerTest, BackgroundOperationsSetTheClipAndPlayItFromTheStart) {
    load_ui();
    ui().CityBgSound(clip("city"));
    ui().MisssionBgSound(clip("mission"));
    // Takes Mission away from position 0, so the zero after the second call shows a fresh start.
    advance(0.5);
    EXPECT_TRUE(at("/City").is_playing_clip("city"));
    ui().MisssionBgSound(clip("mission2"));
    EXPECT_EQ(at("/Mission").playing_clips(), Names{"mission2"});
    EXPECT_NEAR(at("/Mission").play_position(), 0.0, 1e-9);
    // City has now run for 3.0 in total against a clip length of 2.0, so it would be silent if it
    // did not loop.
    advance(2.5);
    EXPECT_TRUE(at("/City").is_playing_clip("city")) << "the backgrounds loop";
}

TEST_F(UISoundManagerTest, EffectsSoundsOverlapUntilTheObjectiveSoundIsStopped) {
    load_ui();
    ui().EffectsSounds(clip("objective"));
    ui().EffectsSounds(clip("button"));
    EXPECT_EQ(at("/Effects").playing_clips(), (Names{"objective", "button"}));
    // The stop acts on the whole source, so the button sound ends together with the objective
    // sound.
    ui().StopObjectiveSound();
    EXPECT_FALSE(at("/Effects").isPlaying());
}

TEST_F(UISoundManagerTest, PauseAllSilencesTheThreeSourcesAndResumeAllPlaysThemAgain) {
    load_ui();
    ui().CityBgSound(clip("city"));
    ui().MisssionBgSound(clip("mission"));
    // Gives the source a clip of its own, which is what ResumeAll can start again.
    at("/Effects").clip = clip("objective");
    ui().EffectsSounds(clip("button"));
    advance(0.5);
    ui().PauseAll();
    for (const char* path : {"/City", "/Mission", "/Effects"})
        EXPECT_FALSE(at(path).isPlaying()) << path;
    ui().ResumeAll();
    EXPECT_TRUE(at("/City").is_playing_clip("city"));
    EXPECT_TRUE(at("/Mission").is_playing_clip("mission"));
    // The button one-shot had played only 0.5 of its 2.0 when paused, so its absence shows that
    // resuming does not bring one-shots back.
    EXPECT_EQ(at("/Effects").playing_clips(), Names{"objective"});
}

TEST_F(UISoundManagerTest, DeathSoundsAreDrawnFromAllButTheLastClip) {
    load_ui();
    std::set<std::string> heard;
    // Sixty draws make it very unlikely that either of the two eligible clips is missed by chance.
    for (int i = 0; i < 60; ++i) {
        ui().playMaleDeathSound();
        for (const auto& n : at("/Effects").playing_clips())
            heard.insert(n);
        // Keeps each listing to the latest draw and leaves the source silent for the female check,
        // which expects f0 alone.
        ui().StopObjectiveSound();
    }
    EXPECT_EQ(heard, (std::set<std::string>{"m0", "m1"}));
    ui().playFemaleDeathSound();
    EXPECT_EQ(at("/Effects").playing_clips(), Names{"f0"}) << "two clips: always the first";
}

TEST_F(UISoundManagerTest, WithFewerThanTwoDeathClipsNothingPlays) {
    // Leaving out the last clip of a one-clip list leaves nothing to draw from, and the empty list
    // has not even a last clip.
    load_ui(R"([{"asset": "sounds/m0"}])", "[]");
    ui().playMaleDeathSound();
    ui().playFemaleDeathSound();
    EXPECT_FALSE(at("/Effects").isPlaying());
}

TEST_F(UISoundManagerTest, SeveralManagersAreReportedAndNoneMakesAHiddenOne) {
    load(R"({"objects": [{"name": "A", "components": [{"type": "UISoundManager"}]},
                         {"name": "B", "components": [{"type": "UISoundManager"}]}]})");
    // With two managers the instance is the one on A, the first in the scene.
    EXPECT_EQ(&ui().game_object(), engine().world().find_path("/A"));
    EXPECT_TRUE(debug_log().contains("There is more than one UISoundManager in the scene."));
    load(R"({"objects": [{"name": "Empty"}]})");
    UISoundManager& hidden = ui();
    EXPECT_TRUE(hidden.game_object().is_hidden());
    // The hidden manager has had no sources or clips assigned, so these calls pass simply by
    // returning without a crash.
    hidden.EffectsSounds(clip("button"));
    hidden.PauseAll();
    hidden.playMaleDeathSound();
}

}  // namespace
}  // namespace bw::test
