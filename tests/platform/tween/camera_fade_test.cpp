/*
 * Steps the engine's one CameraFade through timed fades and compares the opacity it holds, the
 * opacity it draws and the presence of its overlay with values worked out by hand. The fixture
 * sets up the engine before registering the tween types, and the tests get at the fade through
 * fade(). Game time passes in frames(), so opacities along a fade are read after a known number of
 * frames, while the start of a fade_from can be read at once. The scene test loads scenes over a
 * running and a finished fade.
 */
#include "platform/tween/camera_fade.h"

#include <gtest/gtest.h>

#include "platform/tween/tween_types.h"
#include "tests/platform/core/core_fixture.h"

namespace bw::test {
namespace {

class Fading : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        register_tween_types();
    }
    CameraFade& fade() { return CameraFade::of(engine()); }
};

TEST_F(Fading, OverlayBeginsAbsentThenTransparentAndAddingItAgainKeepsItsOpacity) {
    EXPECT_FALSE(fade().has_overlay());
    EXPECT_EQ(fade().opacity(), 0.0f);
    EXPECT_EQ(fade().color(), Color::black());
    fade().add_overlay();
    EXPECT_TRUE(fade().has_overlay());
    EXPECT_EQ(fade().opacity(), 0.0f);
    fade().fade_to(0.6f, 0);
    frames(1);
    EXPECT_EQ(fade().opacity(), 0.6f);
    fade().add_overlay();
    EXPECT_EQ(fade().opacity(), 0.6f);
    EXPECT_EQ(&CameraFade::of(engine()), &fade()) << "one fade per engine";
}

TEST_F(Fading, FadeAboveOneIsLinearAndDrawsClampedToOne) {
    fade().add_overlay();
    fade().fade_to(1.4f, 5.0f);
    struct Check {
        int frames_of_a_tenth;  // game time since the fade began, in 0.1 s frames
        float opacity, drawn;
    };
    // The value is 1.4 * t / 5. Ten frames make 1 s and 0.28, 35 frames give 0.98, and 36 give
    // 1.008, which is drawn as 1. The row at 60 lies past the end.
    const Check checks[] = {
        {10, 0.28f, 0.28f}, {25, 0.7f, 0.7f}, {35, 0.98f, 0.98f},
        {36, 1.008f, 1.0f}, {50, 1.4f, 1.0f}, {60, 1.4f, 1.0f},
    };
    int done = 0;
    for (const Check& c : checks) {
        // The counts run from the start of the fade, so only the difference is stepped: going from
        // 10 to 25 runs 15 frames.
        frames(c.frames_of_a_tenth - done, 0.1f);
        done = c.frames_of_a_tenth;
        EXPECT_NEAR(fade().opacity(), c.opacity, 1e-4f) << "at " << done / 10.0 << " s";
        EXPECT_NEAR(fade().drawn_opacity(), c.drawn, 1e-4f) << "at " << done / 10.0 << " s";
    }
    EXPECT_EQ(fade().opacity(), 1.4f) << "ends on the value exactly";
    EXPECT_EQ(fade().drawn_opacity(), 1.0f);
    EXPECT_FALSE(fade().is_fading());
}

TEST_F(Fading, NewFadeStartsFromTheCurrentValueAndReplacesTheRunningOne) {
    fade().fade_to(1.0f, 2.0f);  // adds the overlay itself
    EXPECT_TRUE(fade().has_overlay());
    frames(4, 0.25f);
    ASSERT_FLOAT_EQ(fade().opacity(), 0.5f);
    fade().fade_to(0.0f, 1.0f);
    // Half of the 1 s fade from 0.5 to 0, hence 0.25.
    frames(2, 0.25f);
    EXPECT_FLOAT_EQ(fade().opacity(), 0.25f);
    frames(10, 0.25f);
    EXPECT_EQ(fade().opacity(), 0.0f) << "the first fade no longer runs";
}

TEST_F(Fading, FadeFromJumpsToItsStartThenFadesAndALaterFadeToGoesOnFromThere) {
    fade().fade_to(0.3f, 0);
    frames(1);
    fade().fade_from(2.0f, 0.0f, 2.0f);
    EXPECT_EQ(fade().opacity(), 2.0f) << "at once, before any frame";
    EXPECT_EQ(fade().drawn_opacity(), 1.0f);
    // Half a second of two takes a quarter of the way from 2 to 0, which leaves 1.5.
    frames(2, 0.25f);
    EXPECT_FLOAT_EQ(fade().opacity(), 1.5f);
    // The cut to black of a parking: from 2 back to clear over 2 s, replaced at once by a
    // fade to clear over 1 s, which starts from 2.
    fade().fade_from(2.0f, 0.0f, 2.0f);
    fade().fade_to(0.0f, 1.0f);
    frames(2, 0.25f);
    EXPECT_FLOAT_EQ(fade().opacity(), 1.0f) << "still drawn black half a second on";
    frames(2, 0.25f);
    EXPECT_EQ(fade().opacity(), 0.0f);
    EXPECT_FALSE(fade().is_fading());
}

TEST_F(Fading, TimeScaleZeroFreezesTheFade) {
    fade().fade_to(1.0f, 1.0f);
    frames(2, 0.25f);
    engine().time().set_time_scale(0);
    // These frames would add 12.5 s at normal speed, far beyond the end of the fade.
    frames(50, 0.25f);
    EXPECT_FLOAT_EQ(fade().opacity(), 0.5f);
    EXPECT_TRUE(fade().is_fading());
    // At double speed one 0.25 s frame counts as 0.5 s, just the half that was left.
    engine().time().set_time_scale(2);
    frames(1, 0.25f);
    EXPECT_FLOAT_EQ(fade().opacity(), 1.0f);
}

// Adds the overlay while its scene is being made, as a scene's camera set-up would.
class FadeIn : public Component {
public:
    static void describe(Describe<FadeIn>&) {}

protected:
    void awake() override { CameraFade::of(engine()).fade_to(0.0f, 1.0f); }
};

TEST_F(Fading, SceneLoadTakesTheOverlayAwayButANewSceneMayAddItsOwn) {
    types().add<FadeIn>("FadeIn");
    write("scenes/A.json", R"({"objects": [{"name": "Camera"}]})");
    write("scenes/B.json",
          R"({"objects": [{"name": "Camera", "components": [{"type": "FadeIn"}]}]})");
    ASSERT_TRUE(engine().scenes().load_now("A"));
    fade().set_color({1, 1, 1, 1});
    fade().fade_to(1.0f, 1.0f);
    frames(2, 0.25f);
    ASSERT_TRUE(fade().has_overlay());

    ASSERT_TRUE(engine().scenes().load_now("A"));
    EXPECT_FALSE(fade().has_overlay()) << "reloading the same scene clears it too";
    EXPECT_EQ(fade().opacity(), 0.0f);
    frames(4, 0.25f);
    EXPECT_FALSE(fade().has_overlay());
    EXPECT_FALSE(fade().is_fading());
    EXPECT_EQ(fade().color(), (Color{1, 1, 1, 1})) << "the colour is a setting and stays";

    fade().fade_to(1.0f, 0);
    frames(1);
    // The old overlay stands at 1 here. Had it been carried over, the one-second fade in FadeIn
    // would start from 1 and not from 0.
    engine().scenes().load("B");
    frames(1);
    EXPECT_TRUE(fade().has_overlay()) << "added by the new scene's camera";
    EXPECT_EQ(fade().opacity(), 0.0f) << "a fresh overlay, not the old one at 1";
}

}  // namespace
}  // namespace bw::test
