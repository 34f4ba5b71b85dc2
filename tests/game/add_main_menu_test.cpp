// The older main menu's music, banner and outside links.
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "platform/services/services.h"
#include "progress/ad_placements.h"
#include "tests/platform/audio/audio_fixture.h"

namespace bw::test {
namespace {

// Adds the game's component types and a music clip to the audio fixture, so the scenes below can
// name Add_MainMenu.
class AddMainMenuTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        register_game_types();
        // Two seconds long, so the clip is still playing after the single 0.02 s frame.
        wav("music", 2.0);
    }
};

TEST_F(AddMainMenuTest, StartPlaysItsMusicAndShowsTheBannerAndTheButtonsOpenTheirPages) {
    // With playOnAwake off, only the menu component can have started the music.
    load(R"({"objects": [{"name": "Menu", "components": [
        {"type": "AudioSource", "clip": {"asset": "sounds/music"}, "playOnAwake": false},
        {"type": "Add_MainMenu", "moreAppsLink": "https://example.org/more",
         "rateUsLink": "https://example.org/rate"}]}]})");
    Services& services = Services::of(engine());
    // Loading alone runs no frame, so this zero shows that the banner request counted below comes
    // from the start step.
    EXPECT_EQ(services.count("ads", "banner-show 0"), 0) << "nothing before the start step";
    frames(1, 0.02f);
    EXPECT_TRUE(at("/Menu").is_playing_clip("music"));
    EXPECT_EQ(services.count("ads", "banner-show 0"), 1);
    Add_MainMenu& menu = at<Add_MainMenu>("/Menu");
    menu.MoreAppslink();
    menu.RateUslink();
    EXPECT_EQ(services.count("links", "open https://example.org/more"), 1);
    EXPECT_EQ(services.count("links", "open https://example.org/rate"), 1);
}

// The menu has neither an AudioSource nor links here; the missing music must not keep the banner
// from being requested.
TEST_F(AddMainMenuTest, WithoutAnAudioSourceOnlyTheBannerIsShown) {
    load(R"({"objects": [{"name": "Menu", "components": [{"type": "Add_MainMenu"}]}]})");
    frames(1, 0.02f);
    EXPECT_EQ(Services::of(engine()).count("ads", "banner-show 0"), 1);
}

}  // namespace
}  // namespace bw::test
