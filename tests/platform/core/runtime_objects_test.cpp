// Objects made at run time: a template's instance placed before its creation steps, and
// objects destroyed after a time (World::destroy with a delay, the Lifetime component).
#include <gtest/gtest.h>

#include "platform/core/lifetime.h"
#include "tests/platform/core/core_fixture.h"

namespace bw::test {
namespace {

/// Records the pose its object has when its creation step runs.
class PoseAtAwake : public Component {
public:
    Vec3 position, scale;
    Quat rotation;
    static void describe(Describe<PoseAtAwake>&) {}

protected:
    // Position and rotation are taken in world space but scale is local. The values are copied
    // because the test reads them after creation, when the transform could already have been
    // corrected.
    void awake() override {
        position = transform().position();
        rotation = transform().rotation();
        scale = transform().local_scale();
    }
};

class RuntimeObjects : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Types are registered before any file is loaded, since templates and scenes name their
        // components by these strings.
        types().add<PoseAtAwake>("PoseAtAwake");
        register_core_types();
        write("resources/Spark.json",
              R"({"objects": [{"name": "Spark", "position": [1, 2, 3], "scale": [2, 2, 2],
                  "components": [{"type": "PoseAtAwake"}], "children": [{"name": "Glow"}]}]})");
        write("scenes/A.json", R"({"objects": [{"name": "Holder", "position": [10, 0, 0]}]})");
        write("scenes/B.json", R"({"objects": [{"name": "Other"}]})");
        EXPECT_TRUE(engine().scenes().load_now("A"));
        frames(1);
    }
    // Returns null after a recorded failure. EXPECT is used because the ASSERT macros only work in
    // functions that return void.
    GameObject* spawn(const InstancePlacement& at, Transform* parent = nullptr) {
        TemplateRef t = engine().resources().load_template("Spark");
        EXPECT_TRUE(t);
        return t ? engine().resources().instantiate(*t, at, parent) : nullptr;
    }
    double now() { return engine().time().time(); }
};

TEST_F(RuntimeObjects, AnInstanceIsPlacedBeforeItsCreationStepRuns) {
    struct Case {
        const char* what;
        // A placement field left unset keeps the template's value, so the expected pose below
        // mixes given and template values.
        InstancePlacement at;
        bool under_holder;
        Vec3 position, scale;
    };
    InstancePlacement everything;
    everything.position = Vec3{5, 6, 7};
    everything.rotation = Quat::from_euler({0, 90, 0});
    everything.local_scale = Vec3{0.5f, 0.5f, 0.5f};
    InstancePlacement where_only;
    // Holder stands at (10, 0, 0), so this world position needs a local one of (-14, 0, 1). Taken
    // as local, it would end at (6, 0, 1) and fail the third case.
    where_only.position = Vec3{-4, 0, 1};
    const Case cases[] = {
        {"nothing given keeps the template's pose", {}, false, {1, 2, 3}, {2, 2, 2}},
        {"position, rotation and scale", everything, false, {5, 6, 7}, {0.5f, 0.5f, 0.5f}},
        {"a world position under a moved parent", where_only, true, {-4, 0, 1}, {2, 2, 2}},
    };
    Transform& holder = engine().world().find_path("/Holder")->transform();
    for (const Case& c : cases) {
        GameObject* made = spawn(c.at, c.under_holder ? &holder : nullptr);
        ASSERT_TRUE(made) << c.what;
        const auto* seen = made->get_component<PoseAtAwake>();
        // Compares what awake saw, which fails if the placement is applied only after the creation
        // step.
        EXPECT_EQ(seen->position, c.position) << c.what;
        EXPECT_EQ(seen->scale, c.scale) << c.what;
        // Rotation is checked only where one was given, and by angle, since rounding makes exact
        // equality too strict.
        if (c.at.rotation) {
            EXPECT_LT(angle_between(seen->rotation, *c.at.rotation), 1e-3f) << c.what;
        }
        // The final pose must be the same one, so nothing moves the object again after awake.
        EXPECT_EQ(made->transform().position(), c.position) << c.what;
    }
}

TEST_F(RuntimeObjects, ATimedDestroyWaitsForItsGameTime) {
    GameObject* spark = spawn({});
    Ref<GameObject> ref(spark);
    // The child gets its own reference so that its end can be seen separately. A template without
    // the child would give an empty reference here.
    Ref<GameObject> glow(spark->transform().child(0) ? &spark->transform().child(0)->game_object()
                                                     : nullptr);
    const double made = now();
    engine().world().destroy(spark, 0.5);
    EXPECT_EQ(engine().world().timed_destroy_count(), 1u);
    // Paused, no game time passes and the object stays.
    engine().time().set_time_scale(0);
    // Sixty frames are a full second of real frames, twice the delay, so a timer that ignored the
    // time scale would fire here.
    frames(60);
    EXPECT_TRUE(ref);
    engine().time().set_time_scale(1);
    // Up to the last frame before the time is up, it stays.
    const double dt = 1.0 / 60;
    // Stops when the next frame would reach the deadline. With 1/60 s frames it runs 29 times, to
    // about 0.483 s, and the frame after the loop brings 0.5. The 1e-6 absorbs rounding in the
    // summed time.
    while (now() - made + dt < 0.5 - 1e-6) {
        frames(1);
        ASSERT_TRUE(ref) << "gone early, " << now() - made << " s after";
    }
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(glow) << "its children go with it";
    EXPECT_GE(now() - made, 0.5 - 1e-6);
    // The waiting entry must go together with the object, or the list would grow with each timed
    // destroy.
    EXPECT_EQ(engine().world().timed_destroy_count(), 0u);
}

TEST_F(RuntimeObjects, ATimedDestroyOfSomethingAlreadyGoneDoesNothing) {
    Ref<GameObject> early(spawn({}));
    Ref<GameObject> with_scene(spawn({}));
    // Both objects wait on a one second timer, then lose their object in different ways: one by an
    // immediate destroy, the other by a scene change.
    engine().world().destroy(early.get(), 1);
    engine().world().destroy(with_scene.get(), 1);
    engine().world().destroy(early.get());
    frames(1);
    EXPECT_FALSE(early);
    // A scene change takes the other with it; nothing is left waiting.
    EXPECT_TRUE(engine().scenes().load_now("B"));
    frames(1);
    EXPECT_FALSE(with_scene);
    EXPECT_EQ(engine().world().timed_destroy_count(), 0u);
    // 90 frames are 1.5 s, past both deadlines, so a leftover timer would fire now and could hit
    // an object of the new scene.
    frames(90);
    EXPECT_TRUE(engine().world().find_path("/Other"));
    // No delay: it goes at the end of this frame.
    Ref<GameObject> now_gone(spawn({}));
    // A delay of zero must act like a plain destroy and not wait for a later frame.
    engine().world().destroy(now_gone.get(), 0);
    frames(1);
    EXPECT_FALSE(now_gone);
}

TEST_F(RuntimeObjects, LifetimeDestroysItsObjectAfterItsSeconds) {
    write(
        "resources/Smoke.json",
        R"({"objects": [{"name": "Smoke", "components": [{"type": "Lifetime", "seconds": 0.25}]}]})");
    TemplateRef t = engine().resources().load_template("Smoke");
    ASSERT_TRUE(t);
    Ref<GameObject> smoke(engine().resources().instantiate(*t));
    ASSERT_TRUE(smoke);
    // The deadline of 0.25 s falls exactly on frame 15. Checking after 14 and after 16 frames
    // keeps the result independent of rounding at that frame.
    frames(14);  // 0.233 s
    EXPECT_TRUE(smoke);
    frames(2);
    EXPECT_FALSE(smoke);
}

}  // namespace
}  // namespace bw::test
