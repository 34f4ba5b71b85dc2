// MixerDrum: the mixer's drum turns about its own axis, faster while the filling shows.
#include "vehicles/mixer_drum.h"

#include <gtest/gtest.h>

#include "game/game_types.h"
#include "tests/platform/core/core_fixture.h"

namespace bw::test {
namespace {

// Loads a scene with one tilted drum and an inactive filling object that the drum refers to by
// path, so a test switches the speed by activating that object.
class MixerDrumTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        register_game_types();
        write("scenes/A.json", R"({"objects": [
            {"name": "Filling", "active": false},
            {"name": "Drum", "rotation": [-72, 0, 0], "components": [
              {"type": "MixerDrum", "speed": 20, "fillSpeed": 180,
               "filling": {"ref": "/Filling"}}]}]})");
        std::string e;
        ASSERT_TRUE(engine().scenes().load_now("A", &e)) << e;
    }
    Transform& drum() { return engine().world().find_path("/Drum")->transform(); }
    /// Degrees turned about the drum's own axis since `before`.
    float turned_since(Quat before) {
        // The turn is taken in the starting pose's own frame, so the -72 degree tilt drops out. A
        // turn by a about local up moves the right vector to (cos a, 0, -sin a), hence atan2(-z,
        // x). The result wraps at 180 degrees, so a measured stretch must stay below half a turn;
        // the longest here is 90.
        Quat delta = before.inverse() * drum().local_rotation();
        Vec3 side = delta * Vec3::right();
        return std::atan2(-side.z, side.x) * kRadToDeg;
    }
};

TEST_F(MixerDrumTest, TurnsSlowlyAboutItsOwnAxisAndFastWhileTheMixturePours) {
    frames(1);
    const Vec3 axis = drum().up();
    Quat start = drum().local_rotation();
    // Thirty frames of 1/60 s are half a second: 10 degrees at speed 20, and 90 at fillSpeed 180
    // further down.
    frames(30, 1.0f / 60);
    EXPECT_NEAR(turned_since(start), 10.0f, 0.2f) << "20 degrees a second";
    EXPECT_NEAR(distance(drum().up(), axis), 0.0f, 1e-4f) << "the axis stays put";

    engine().world().find_path("/Filling")->set_active(true);
    start = drum().local_rotation();
    frames(30, 1.0f / 60);
    EXPECT_NEAR(turned_since(start), 90.0f, 0.5f) << "180 degrees a second while filling";

    engine().world().find_path("/Filling")->set_active(false);
    start = drum().local_rotation();
    // A quarter of a second at 20 degrees a second gives 5, where a drum still at the filling
    // speed would give 45.
    frames(15, 1.0f / 60);
    EXPECT_NEAR(turned_since(start), 5.0f, 0.2f);
}

}  // namespace
}  // namespace bw::test
