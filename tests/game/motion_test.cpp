/*
 * Checks two small components by loading a scene, running frames of a chosen length and reading
 * the result back from the engine. Rotation is read as the local z angle of an object found by its
 * path, and has to depend on elapsed game time alone, not on the frame count or real time. The
 * debug ray is read from the engine's list of debug lines after a frame.
 */
#include "vehicles/motion.h"

#include <gtest/gtest.h>

#include "game/game_types.h"
#include "tests/platform/core/core_fixture.h"

namespace bw::test {
namespace {

class Motion : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        register_game_types();
        write("scenes/A.json", R"({"objects": [
            {"name": "Fan", "components": [{"type": "Rotate", "speed": 90}]},
            {"name": "Still", "components": [{"type": "Rotate", "speed": 0}]},
            {"name": "Probe", "components": [{"type": "DrawDebugRay"}]}]})");
        std::string e;
        ASSERT_TRUE(engine().scenes().load_now("A", &e)) << e;
    }
    float roll(const char* path) {
        return engine().world().find_path(path)->transform().local_euler_angles().z;
    }
};

TEST_F(Motion, RotateTurnsAQuarterTurnPerSecondWhateverTheFrameLength) {
    for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 144, 0.1f}) {
        // The angle goes back to zero for each frame length, so every pass measures one second
        // from the same start.
        engine().world().find_path("/Fan")->transform().set_local_euler_angles({0, 0, 0});
        // Rounded, not truncated, because 1 / dt in floats can land just under the whole number
        // and lose a frame. A dt of 0.1 gives 10 frames of 9 degrees each.
        int n = static_cast<int>(std::lround(1.0f / dt));
        frames(n, dt);
        EXPECT_NEAR(roll("/Fan"), 90.0f, 0.5f) << dt;
        EXPECT_NEAR(roll("/Still"), 0.0f, 1e-4) << dt;
    }
}

TEST_F(Motion, RotateFollowsGameTimeSoItStopsWhilePaused) {
    frames(1);
    float before = roll("/Fan");
    // A time scale of 0 makes game time stand still while frames go on running, so the 60 frames
    // below must add nothing to the angle.
    engine().time().set_time_scale(0);
    frames(60);
    EXPECT_NEAR(roll("/Fan"), before, 1e-4);
}

TEST_F(Motion, DebugRayIsKeptForTheDebugViewEachFrame) {
    frames(1);
    const auto& lines = engine().debug_draw().lines();
    // An assertion that ends the test here, since the lines below index the first entry.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(distance(lines[0].from, lines[0].to), 1000.0f, 1e-2);
    EXPECT_EQ(lines[0].color, (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace bw::test
