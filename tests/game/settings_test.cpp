// The stored settings put into effect: group volumes from the volume and mute keys, the
// steering mode only once one is stored, bad stored values read safely.
#include "progress/game_settings.h"

#include <gtest/gtest.h>

#include "game/game_types.h"
#include "gameplay/gameconstant.h"
#include "platform/audio/audio.h"
#include "platform/store/prefs.h"
#include "progress/persistent_keys.h"
#include "tests/platform/core/core_fixture.h"

namespace bw::test {
namespace {

// Gives each test the engine's preferences and audio. The steering mode is a static that outlives
// the engine, so it is put back to "Steering" both before and after a test; otherwise one test's
// mode would leak into the next.
class SettingsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        register_game_types();
        Gameconstant::controls = "Steering";
    }
    void TearDown() override {
        Gameconstant::controls = "Steering";
        EngineTest::TearDown();
    }
    Prefs& prefs() { return Prefs::of(engine()); }
    Audio& audio() { return Audio::of(engine()); }
};

TEST_F(SettingsTest, VolumesFollowTheirKeysAndMutesKeepTheVolume) {
    // Marks a key to leave unstored. It must differ from every value in the table, and that
    // includes the negative volume -30.
    constexpr int kAbsent = -1000;
    struct Case {
        const char* what;
        int volume, muted;  // kAbsent: not stored
        float heard;
    };
    // A stored volume is a percentage held within 0 to 100, so 40 is heard as 0.4, 250 as 1 and
    // -30 as 0. A mute of 1 silences the group without touching the stored volume, which is why 0
    // brings back 0.4.
    const Case cases[] = {
        {"nothing stored", kAbsent, kAbsent, 1.0f},
        {"a volume", 40, kAbsent, 0.4f},
        {"muted", 40, 1, 0.0f},
        {"unmuted again", 40, 0, 0.4f},
        {"out of range reads as the nearest end", 250, 0, 1.0f},
        {"below zero", -30, 0, 0.0f},
    };
    for (const char* group : {keys::kMusicVolume, keys::kEffectsVolume}) {
        // Compared as string_view so that the text decides, not the address of the key.
        const bool music = std::string_view(group) == keys::kMusicVolume;
        const char* mute = music ? keys::kMusicMuted : keys::kEffectsMuted;
        const std::string_view audio_group = music ? Audio::kMusic : Audio::kEffects;
        const std::string_view other = music ? Audio::kEffects : Audio::kMusic;
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << group << ": " << c.what);
            // Both keys are removed before each case, so a value from the case before cannot pass
            // for an absent one.
            prefs().remove(group);
            prefs().remove(mute);
            if (c.volume != kAbsent) prefs().set_int(group, c.volume);
            if (c.muted != kAbsent) prefs().set_int(mute, c.muted);
            GameSettings::of(engine()).apply_all();
            EXPECT_FLOAT_EQ(audio().group_volume(audio_group), c.heard);
            EXPECT_FLOAT_EQ(audio().group_volume(other), 1.0f) << "the other group is untouched";
            // The row of the screen applies its own key the same way.
            audio().set_group_volume(audio_group, 0.77f);
            // The group was just set to 0.77, a level no case expects, so only a working apply can
            // bring back the right one. Applying the mute key alone must restore the volume as
            // well: with 40 and 0 stored it gives 0.4.
            GameSettings::of(engine()).apply(c.muted != kAbsent ? mute : group);
            EXPECT_FLOAT_EQ(audio().group_volume(audio_group), c.heard);
        }
        // The last case leaves a stored volume of -30, heard as 0. Without this clean-up the music
        // group would stay silent through the effects round and fail its check that the other
        // group is at 1.
        prefs().remove(group);
        prefs().remove(mute);
        GameSettings::of(engine()).apply_all();
    }
}

TEST_F(SettingsTest, TheSteeringModeChangesOnlyForAStoredKnownMode) {
    // A mode other than the fixture's "Steering", so a change made by mistake would be noticed.
    Gameconstant::controls = "Button";  // set by the scene menus of the older flow
    GameSettings::of(engine()).apply_all();
    EXPECT_EQ(Gameconstant::controls, "Button") << "nothing stored: the mode in use stays";
    // The empty text, a wrong case and an unknown name are all ignored: the match is exact, and
    // the mode in use stays instead of falling back to a default.
    for (const char* junk : {"", "steering", "Wheel"}) {
        prefs().set_string(keys::kControls, junk);
        GameSettings::of(engine()).apply(keys::kControls);
        EXPECT_EQ(Gameconstant::controls, "Button") << junk;
    }
    prefs().set_int(keys::kControls, 1);  // a key of the wrong type reads as absent
    GameSettings::of(engine()).apply(keys::kControls);
    EXPECT_EQ(Gameconstant::controls, "Button");
    prefs().set_string(keys::kControls, "Steering");
    GameSettings::of(engine()).apply(keys::kControls);
    EXPECT_EQ(Gameconstant::controls, "Steering");
    // The fallback passed here differs from the stored mode, so the result must have come from the
    // store.
    EXPECT_EQ(GameSettings::of(engine()).current_string(keys::kControls, "Button"), "Steering");
}

TEST_F(SettingsTest, FullScreenWaitsForAWindowAndUnknownKeysDoNothing) {
    prefs().set_int(keys::kFullScreen, 1);
    GameSettings& settings = GameSettings::of(engine());
    settings.apply_all();  // no window headless: nothing to do, nothing stored
    settings.apply("noSuchSetting");
    // Gives a full-screen change that is still waiting two frames in which to act, before the
    // stored key is checked.
    frames(2, 0.02f);
    EXPECT_EQ(prefs().get_int(keys::kFullScreen), 1) << "headless runs leave the key alone";
}

}  // namespace
}  // namespace bw::test
