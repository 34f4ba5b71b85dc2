/*
 * Exercises three ways to reach a single shared component: a scene singleton found or created on
 * demand, a persistent one that outlives scene changes, and a lookup for ordinary components. Each
 * test loads a small scene, asks for the instance and checks which object answers. Scene changes
 * and destroys are followed by frames, since they do not take effect at the call.
 */
#include "platform/core/singleton.h"

#include <gtest/gtest.h>

#include "tests/platform/core/core_fixture.h"

namespace bw::test {
namespace {

class Jukebox : public SceneSingleton<Jukebox> {
public:
    int plays = 0;
    static void describe(Describe<Jukebox>&) {}
};

class Tracker : public SceneSingletonPersistent<Tracker> {
public:
    bool ready = false;
    static void describe(Describe<Tracker>&) {}

protected:
    // claim_instance must come first: it returns false in a later copy, which then leaves without
    // doing its setup. Only the copy that holds the claim becomes ready.
    void awake() override {
        if (!claim_instance()) return;
        ready = true;
    }
};

// An ordinary component with no singleton base, so the lookup must work from outside the class.
// The id is described as a field so that scene files can tell two of them apart.
class Manager : public Component {
public:
    int id = 0;
    static void describe(Describe<Manager>& d) { d.field("id", &Manager::id); }
};

class Singletons : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        types().add<Jukebox>("Jukebox");
        types().add<Tracker>("Tracker");
        types().add<Manager>("Manager");
    }
};

TEST_F(Singletons, SceneSingletonWithTwoInstancesLogsOncePerLookupAndReturnsTheFirst) {
    write("scenes/A.json", R"({"objects": [
        {"name": "One", "components": [{"type": "Jukebox"}]},
        {"name": "Two", "components": [{"type": "Jukebox"}]}]})");
    ASSERT_TRUE(engine().scenes().load_now("A"));
    Jukebox* j = Jukebox::Instance();
    // With two candidates, the one listed first in the scene file wins.
    EXPECT_EQ(&j->game_object(), engine().world().find_path("/One"));
    EXPECT_EQ(debug_log().count("There is more than one Jukebox in the scene."), 1);
    Jukebox::Instance();
    EXPECT_EQ(debug_log().count("There is more than one Jukebox in the scene."), 1)
        << "a cached live instance needs no lookup";
    // Loading the same scene again destroys the cached instance, so the next call has to search
    // and meets two candidates once more.
    engine().scenes().load("A");
    frames(1);
    Jukebox::Instance();
    EXPECT_EQ(debug_log().count("There is more than one Jukebox in the scene."), 2)
        << "the reloaded scene's lookup logs again";
}

TEST_F(Singletons, SceneSingletonWithNoneMakesAHiddenOne) {
    write("scenes/A.json", R"({"objects": [{"name": "Empty"}]})");
    ASSERT_TRUE(engine().scenes().load_now("A"));
    Jukebox* j = Jukebox::Instance();
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(j->game_object().is_hidden());
    // The second call must return the one already made, not create another.
    EXPECT_EQ(Jukebox::Instance(), j);
    EXPECT_FALSE(debug_log().contains("There is more than one"));
}

TEST_F(Singletons, PersistentSingletonKeepsTheFirstAndLaterOnesRemoveTheirObject) {
    write("scenes/A.json",
          R"({"objects": [{"name": "Analytics", "components": [{"type": "Tracker"}]}]})");
    ASSERT_TRUE(engine().scenes().load_now("A"));
    Tracker* first = Tracker::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ready);
    engine().scenes().load("A");
    // Leaves room for the scene change and for the later copy to remove its object.
    frames(2);
    // The same pointer shows that the first instance was carried across the load and not
    // recreated.
    EXPECT_EQ(Tracker::Instance(), first);
    int trackers = 0;
    // Counts objects by name, not components, because the later copy has to take its whole object
    // with it.
    for (GameObject* r : engine().world().roots())
        trackers += r->name() == "Analytics";
    EXPECT_EQ(trackers, 1) << "the second copy destroyed its own object";
}

TEST_F(Singletons, LookedUpInstanceFindsTheFirstAndCanBeReplaced) {
    write("scenes/A.json", R"({"objects": [
        {"name": "M1", "components": [{"type": "Manager", "id": 1}]},
        {"name": "M2", "components": [{"type": "Manager", "id": 2}]}]})");
    ASSERT_TRUE(engine().scenes().load_now("A"));
    EXPECT_EQ(LookedUp<Manager>::get()->id, 1);
    // Set by hand to the one a lookup would not choose, so the next check can tell the two apart.
    LookedUp<Manager>::set(engine().world().find_path("/M2")->get_component<Manager>());
    EXPECT_EQ(LookedUp<Manager>::get()->id, 2);
    engine().world().destroy(engine().world().find_path("/M2"));
    frames(1);
    // The replaced choice is gone, so a new search finds M1 again and no dangling pointer is
    // returned.
    EXPECT_EQ(LookedUp<Manager>::get()->id, 1) << "a destroyed instance is looked up again";
}

}  // namespace
}  // namespace bw::test
