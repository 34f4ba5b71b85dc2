// The exit question on the back key and the reference-screen helpers.
#include "progress/exit_call.h"

#include <gtest/gtest.h>

#include "game/game_types.h"
#include "platform/input/input.h"
#include "platform/services/services.h"
#include "tests/platform/audio/audio_fixture.h"

namespace bw::test {
namespace {

// The reference screen is 800 x 480 and the axes scale separately: x by width / 800, y by height /
// 480. At 1280 x 720 the factors are 1.6 and 1.5, so (-80, 960) becomes (-128, 1440) with no
// clamping.
TEST(UtilsNew, ConvertsReferenceCoordinatesToScreenPixels) {
    struct Case {
        int width, height;
        float x, y, px, py;
    };
    const Case cases[] = {
        {1920, 1080, 400, 240, 960, 540},  {1920, 1080, 800, 480, 1920, 1080},
        {800, 480, 123, 45, 123, 45},      {1280, 720, 0, 0, 0, 0},
        {1280, 720, -80, 960, -128, 1440},  // outside the reference screen scales the same
    };
    Engine engine(std::filesystem::temp_directory_path().string());
    // The rows share one engine and change only its screen size, so a size remembered from an
    // earlier row would fail here.
    for (const Case& c : cases) {
        engine.set_screen_size(c.width, c.height);
        EXPECT_FLOAT_EQ(Utils_New::getX(c.x), c.px) << c.width << " wide";
        EXPECT_FLOAT_EQ(Utils_New::getY(c.y), c.py) << c.height << " high";
    }
}

class ExitCallTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        register_game_types();
        wav("click", 0.5);
    }
    // Holds the key for one frame and gives the release a frame of its own, so that the next press
    // counts as a new one.
    void press_back() {
        Input::of(engine()).key_down("escape");
        frames(1, 0.02f);
        Input::of(engine()).key_up("escape");
        frames(1, 0.02f);
    }
    bool active(const char* path) { return engine().world().find_path(path)->active_self(); }
};

TEST_F(ExitCallTest, BackShowsTheQuestionOnceWithOneClickAndNoHidesIt) {
    load(R"({"objects": [
        {"name": "Sound", "components": [{"type": "AudioSource", "playOnAwake": false},
            {"type": "SoundManager", "source": {"ref": "."}, "buttonClip": {"asset": "sounds/click"}}]},
        {"name": "Dialog", "active": false},
        {"name": "Privacy"},
        {"name": "Exit", "components": [{"type": "ExitCall", "dialog_exit": {"ref": "/Dialog"},
            "refSoundManager": {"ref": "/Sound"}, "privacyBTN": {"ref": "/Privacy"}}]}]})");
    frames(1, 0.02f);
    EXPECT_FALSE(Utils_New::isBackKeyPressed());
    Input::of(engine()).key_down("escape");
    // No frame runs in between: the key must read as pressed as soon as it goes down.
    EXPECT_TRUE(Utils_New::isBackKeyPressed());
    frames(1, 0.02f);
    Input::of(engine()).key_up("escape");
    EXPECT_TRUE(active("/Dialog"));
    EXPECT_FALSE(active("/Privacy"));
    EXPECT_EQ(at("/Sound").playing_clips(), Names{"click"});
    // At most 0.06 s have passed since the click began, well inside its 0.5 s, so a second click
    // would show up as another entry in the list.
    press_back();
    EXPECT_EQ(at("/Sound").playing_clips(), Names{"click"}) << "no second click while open";
    at<ExitCall>("/Exit").no();
    EXPECT_FALSE(active("/Dialog"));
    EXPECT_TRUE(active("/Privacy"));
    // Quitting is a request that the engine records, so the test can go on and read it.
    at<ExitCall>("/Exit").quit();
    EXPECT_EQ(Services::of(engine()).count("app", "quit"), 1);
    EXPECT_TRUE(engine().quit_requested());
}

TEST_F(ExitCallTest, WithoutSoundManagerAndPrivacyButtonTheQuestionStillOpens) {
    // refSoundManager and privacyBTN are left out, so opening and closing must both cope with
    // unset references.
    load(R"({"objects": [{"name": "Dialog", "active": false},
        {"name": "Exit", "components": [{"type": "ExitCall", "dialog_exit": {"ref": "/Dialog"}}]}]})");
    frames(1, 0.02f);
    press_back();
    EXPECT_TRUE(active("/Dialog"));
    at<ExitCall>("/Exit").no();
    EXPECT_FALSE(active("/Dialog"));
}

}  // namespace
}  // namespace bw::test
