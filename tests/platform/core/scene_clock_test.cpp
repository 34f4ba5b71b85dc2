// A scene made active starts a fresh fixed-step clock: the steps its physics takes do not
// depend on the time left over from the scene before it.
#include <gtest/gtest.h>

#include "tests/platform/core/core_fixture.h"

namespace bw::test {
namespace {

class SceneClock : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        write("scenes/A.json",
              R"({"objects": [{"name": "P", "components": [{"type": "Probe"}]}]})");
        write("scenes/B.json",
              R"({"objects": [{"name": "P", "components": [{"type": "Probe"}]}]})");
    }
    int fixed_steps_after_load(const std::string& scene, int frames_before) {
        frames(frames_before);
        EXPECT_TRUE(engine().scenes().load_now(scene));
        frames(5, 0.015f);
        return engine().world().find_path("/P")->get_component<Probe>()->fixed_updates;
    }
};

TEST_F(SceneClock, AScenesFirstStepsDoNotDependOnWhatCameBefore) {
    // 5 frames of 15 ms are 75 ms: three whole fixed steps from a fresh clock.
    EXPECT_EQ(fixed_steps_after_load("A", 0), 3);
    for (int before : {1, 2, 3, 7}) {
        // Frames of 1/60 s leave a part of a step in the clock before the load.
        EXPECT_EQ(fixed_steps_after_load(before % 2 ? "B" : "A", before), 3) << before;
    }
}

TEST_F(SceneClock, ABackgroundLoadActivatedStartsAFreshClockToo) {
    ASSERT_TRUE(engine().scenes().load_now("A"));
    frames(1);
    auto op = engine().scenes().load_async("B");
    for (int i = 0; i < 10 && !op->is_done(); ++i)
        frames(1, 0.011f);  // leaves a part of a step each frame
    ASSERT_TRUE(op->is_done());
    frames(5, 0.015f);
    EXPECT_EQ(engine().world().find_path("/P")->get_component<Probe>()->fixed_updates, 3);
}

}  // namespace
}  // namespace bw::test
