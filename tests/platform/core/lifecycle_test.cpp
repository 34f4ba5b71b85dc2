/*
 * Runs small scenes written as JSON through a real engine and checks when components are created,
 * started, updated, disabled and destroyed. A typical test writes a scene file, loads it with
 * load_now, steps frames, and then reads the shared event list or a probe's counters. Further
 * tests cover time scale, sequences, calls scheduled by name, messages, bindings, object lookup
 * and templates. Waits are measured in frames of 1/60 second, so frame counts just under and just
 * over 60 bracket a one-second delay.
 */
#include <gtest/gtest.h>

#include "tests/platform/core/core_fixture.h"

namespace bw::test {
namespace {

using Lifecycle = EngineTest;

// Gives three situations by label: a on a root object, b on a child whose parent has no probe, and
// z on an inactive object.
const char* kTwoProbes = R"({"objects": [
  {"name": "First", "components": [{"type": "Probe", "label": "a"}]},
  {"name": "Second", "children": [
     {"name": "Inner", "components": [{"type": "Probe", "label": "b"}]}]},
  {"name": "Sleeper", "active": false, "components": [{"type": "Probe", "label": "z"}]}
]})";

TEST_F(Lifecycle, EveryCreationStepOfALoadedSceneRunsBeforeAnyStartStep) {
    write("scenes/A.json", kTwoProbes);
    std::string e;
    ASSERT_TRUE(engine().scenes().load_now("A", &e)) << e;
    frames(1);
    EXPECT_LT(index_of("awake b"), index_of("start a"));
    EXPECT_LT(index_of("enable b"), index_of("start a"));
    // All start steps finish before any component gets its first update, even across objects.
    EXPECT_LT(index_of("start b"), index_of("first update a"));
    EXPECT_EQ(count("awake z"), 0) << "an inactive object is not created until activated";
}

TEST_F(Lifecycle, ComponentEnabledLaterStartsBeforeItsFirstUpdate) {
    write("scenes/A.json", kTwoProbes);
    ASSERT_TRUE(engine().scenes().load_now("A"));
    frames(3);
    GameObject* sleeper = engine().world().find_path("/Sleeper");
    ASSERT_TRUE(sleeper);
    // Creation and enabling run inside this call, which is why both are counted before another
    // frame is stepped.
    sleeper->set_active(true);
    EXPECT_EQ(count("awake z"), 1);
    EXPECT_EQ(count("enable z"), 1);
    frames(1);
    EXPECT_LT(index_of("start z"), index_of("first update z"));
    // Off and on again repeats the enable step only; awake and start stay at one.
    sleeper->set_active(false);
    sleeper->set_active(true);
    frames(1);
    EXPECT_EQ(count("awake z"), 1) << "awake runs once";
    EXPECT_EQ(count("start z"), 1) << "start runs once";
    EXPECT_EQ(count("enable z"), 2);
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdates) {
    write("scenes/A.json", kTwoProbes);
    ASSERT_TRUE(engine().scenes().load_now("A"));
    frames(1);
    auto* probe = engine().world().find_path("/First")->get_component<Probe>();
    probe->set_enabled(false);
    int before = probe->updates;
    frames(5);
    EXPECT_EQ(probe->updates, before);
    EXPECT_EQ(count("disable a"), 1);
    probe->set_enabled(true);
    frames(1);
    // Exactly one more: the five frames spent disabled are not made up for.
    EXPECT_EQ(probe->updates, before + 1);
}

TEST_F(Lifecycle, DeactivatingAnObjectStopsItsSequences) {
    write("scenes/A.json", kTwoProbes);
    ASSERT_TRUE(engine().scenes().load_now("A"));
    frames(1);
    GameObject* first = engine().world().find_path("/First");
    auto* probe = first->get_component<Probe>();
    probe->start(probe->Wait());
    EXPECT_EQ(count("wait begins a"), 1) << "a sequence runs at once up to its first wait";
    // Deactivation drops the running sequence for good. Activating the object again does not
    // resume it, even though the 120 frames below last twice as long as its wait.
    first->set_active(false);
    first->set_active(true);
    frames(120);
    EXPECT_EQ(count("wait ends a"), 0);
}

TEST_F(Lifecycle, TimeScaleZeroFreezesWaitsScheduledCallsAndFixedStepsButNotUpdates) {
    write("scenes/A.json", kTwoProbes);
    ASSERT_TRUE(engine().scenes().load_now("A"));
    frames(1);
    auto* probe = engine().world().find_path("/First")->get_component<Probe>();
    probe->start(probe->Wait());
    probe->invoke("Ping", 0.5f);
    engine().time().set_time_scale(0);
    int updates = probe->updates, fixed = probe->fixed_updates;
    // Three seconds of frames, well past both the 0.5 s call and the 1 s wait, so either would
    // have fired had it been counting unscaled time.
    frames(180);
    EXPECT_EQ(count("wait ends a"), 0);
    EXPECT_EQ(probe->calls, 0);
    EXPECT_TRUE(probe->is_invoking("Ping"));
    EXPECT_EQ(probe->fixed_updates, fixed);
    EXPECT_EQ(probe->updates, updates + 180);
    engine().time().set_time_scale(1);
    // One frame more than a second, so rounding in the summed steps cannot leave the wait just
    // short. It also gives about 50 fixed steps, against the more than 45 required below.
    frames(61);
    EXPECT_EQ(count("wait ends a"), 1);
    EXPECT_EQ(probe->calls, 1);
    EXPECT_FALSE(probe->is_invoking("Ping"));
    EXPECT_GT(probe->fixed_updates, fixed + 45);
}

TEST_F(Lifecycle, FixedStepsRunFiftyTimesPerGameSecond) {
    write("scenes/A.json", kTwoProbes);
    ASSERT_TRUE(engine().scenes().load_now("A"));
    frames(1);
    auto* probe = engine().world().find_path("/First")->get_component<Probe>();
    int before = probe->fixed_updates;
    // A frame of 1/120 s is shorter than a fixed step of 1/50 s, so time has to carry over between
    // frames. The tolerance of one allows for what was left over from the frame before.
    frames(120, 1.0f / 120);
    EXPECT_NEAR(probe->fixed_updates - before, 50, 1);
}

TEST_F(Lifecycle, SceneLoadAskedForMidFrameHappensAfterThatFrame) {
    write("scenes/A.json", kTwoProbes);
    write("scenes/B.json",
          R"({"objects": [{"name": "Bee", "components": [{"type": "Probe", "label": "bee"}]}]})");
    ASSERT_TRUE(engine().scenes().load_now("A"));
    frames(1);
    // Only records the request: the old scene stays active and findable until the next frame has
    // run.
    engine().scenes().load("B");
    EXPECT_EQ(engine().scenes().active_name(), "A");
    EXPECT_TRUE(engine().world().find_path("/First"));
    frames(1);
    EXPECT_EQ(engine().scenes().active_name(), "B");
    EXPECT_EQ(engine().scenes().active_index(), 1);
    EXPECT_FALSE(engine().world().find_path("/First"));
    EXPECT_EQ(count("destroy a"), 1);
    // The single frame call covers both the swap and the new scene's start step.
    EXPECT_EQ(count("start bee"), 1);
}

TEST_F(Lifecycle, ObjectMarkedToSurviveLoadsKeepsItsStateAndComponents) {
    write("scenes/A.json", kTwoProbes);
    write("scenes/B.json", R"({"objects": [{"name": "Bee"}]})");
    ASSERT_TRUE(engine().scenes().load_now("A"));
    frames(1);
    GameObject* inner = engine().world().find_path("/Second/Inner");
    inner->get_component<Probe>()->value = 42;
    // Only the child is marked, yet it is found at the same path after the load, so its parent
    // stays with it.
    engine().world().mark_persistent(inner);
    engine().scenes().load(1);
    frames(2);
    GameObject* kept = engine().world().find_path("/Second/Inner");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->get_component<Probe>()->value, 42);
    EXPECT_EQ(count("destroy b"), 0);
    EXPECT_TRUE(engine().world().find_path("/Bee"));
}

TEST_F(Lifecycle, DestroyHappensAtTheEndOfTheFrameAndReferencesReadEmpty) {
    write("scenes/A.json", kTwoProbes);
    ASSERT_TRUE(engine().scenes().load_now("A"));
    frames(1);
    GameObject* second = engine().world().find_path("/Second");
    // A Ref notices when its target is destroyed and then reads as empty, which a raw pointer
    // could not show.
    Ref<GameObject> inner(engine().world().find_path("/Second/Inner"));
    // Destroying the parent takes its children along, so b on Inner gets its disable and destroy
    // steps too.
    engine().world().destroy(second);
    EXPECT_TRUE(inner) << "still there until the frame ends";
    frames(1);
    EXPECT_FALSE(inner);
    EXPECT_EQ(count("disable b"), 1);
    EXPECT_EQ(count("destroy b"), 1);
    EXPECT_FALSE(engine().world().find_path("/Second"));
}

// Code that rebuilds things when a neighbour goes (a collider left by its body becomes
// static) must see that its object goes too, whichever way the objects go.
TEST_F(Lifecycle, DisableStepsOfGoingObjectsSeeThemAsDestroyed) {
    struct Case {
        const char* how;
        // A plain function pointer, so the lambdas cannot capture anything. The engine is passed
        // as its owning pointer because one case has to destroy it.
        void (*end)(EngineTest&, std::unique_ptr<Engine>&);
    };
    const Case cases[] = {
        {"a scene replaced by the next load",
         [](EngineTest&, std::unique_ptr<Engine>& engine) {
             ASSERT_TRUE(engine->scenes().load_now("B"));
         }},
        {"the engine torn down",
         [](EngineTest&, std::unique_ptr<Engine>& engine) { engine.reset(); }},
    };
    write("scenes/B.json", R"({"objects": []})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The counts below are per case, so events from the case before must not add to them.
        events().clear();
        write("scenes/A.json", kTwoProbes);
        ASSERT_TRUE(engine().scenes().load_now("A"));
        frames(1);
        c.end(*this, engine_);
        EXPECT_EQ(count("disable a"), 1);
        EXPECT_EQ(count("disable as it goes a"), 1);
        EXPECT_EQ(count("disable as it goes b"), 1);
        // Gives the next case a new engine. After the teardown case the pointer is already empty
        // and this does nothing.
        engine_.reset();
    }
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    write("scenes/A.json", kTwoProbes);
    ASSERT_TRUE(engine().scenes().load_now("A"));
    frames(1);
    GameObject* first = engine().world().find_path("/First");
    Ref<Probe> probe(first->get_component<Probe>());
    engine().world().destroy(probe.get());
    // Removal waits for the end of the frame, as it does for objects. The raw pointer first stays
    // valid because only the component goes.
    frames(1);
    EXPECT_FALSE(probe);
    EXPECT_TRUE(engine().world().find_path("/First"));
    EXPECT_EQ(first->components().size(), 0u);
}

TEST_F(Lifecycle, InstantiatingATemplateRunsCreationAtOnce) {
    write("resources/Props/Crate.json",
          R"({"objects": [{"name": "Crate", "components": [{"type": "Probe", "label": "crate",
              "other": {"ref": "/Crate/Lid"}}], "children": [{"name": "Lid"}]}]})");
    write("scenes/A.json", R"({"objects": [{"name": "Holder"}]})");
    ASSERT_TRUE(engine().scenes().load_now("A"));
    frames(1);
    // The name is relative to the resources folder and leaves out the extension.
    TemplateRef t = engine().resources().load_template("Props/Crate");
    ASSERT_TRUE(t);
    GameObject* holder = engine().world().find_path("/Holder");
    GameObject* crate = engine().resources().instantiate(*t, &holder->transform());
    ASSERT_TRUE(crate);
    EXPECT_EQ(count("awake crate"), 1);
    EXPECT_EQ(count("enable crate"), 1);
    // The template refers to /Crate/Lid, but the copy sits under Holder. The reference must
    // therefore be resolved inside the new copy and not from the root of the world.
    EXPECT_EQ(crate->get_component<Probe>()->other.get(),
              engine().world().find_path("/Holder/Crate/Lid"));
    // Instantiating runs awake and enable only; the start step comes with the next frame.
    frames(1);
    EXPECT_EQ(count("start crate"), 1);
}

TEST_F(Lifecycle, SequencesWaitForNextFrameSecondsAndOtherSequences) {
    write("scenes/A.json", kTwoProbes);
    ASSERT_TRUE(engine().scenes().load_now("A"));
    frames(1);
    auto* probe = engine().world().find_path("/First")->get_component<Probe>();
    std::vector<std::string> trace;
    // Kept in a named variable because a coroutine lambda reads its captures from the lambda
    // object: a temporary would be gone when the sequence resumes in a later frame.
    auto body = [&]() -> Sequence {
        trace.push_back("zero");
        co_await seconds(0);
        trace.push_back("next frame");
        co_await probe->Wait();
        trace.push_back("after child");
    };
    probe->start(body());
    EXPECT_EQ(trace, std::vector<std::string>{"zero"});
    // A wait of zero seconds still gives up the current frame. On resuming, the sequence at once
    // begins the child's one-second wait.
    frames(1);
    EXPECT_EQ(trace.size(), 2u);
    // 59 frames are about 0.983 s, so the child is still waiting; the two after them take it past
    // one second.
    frames(59);
    EXPECT_EQ(trace.size(), 2u);
    frames(2);
    EXPECT_EQ(trace.back(), "after child");
}

TEST_F(Lifecycle, ScheduledCallRunsByNameAfterItsDelay) {
    write("scenes/A.json", kTwoProbes);
    ASSERT_TRUE(engine().scenes().load_now("A"));
    frames(1);
    auto* probe = engine().world().find_path("/First")->get_component<Probe>();
    probe->invoke("Ping", 1.0f);
    frames(59);
    EXPECT_EQ(probe->calls, 0);
    EXPECT_TRUE(probe->is_invoking("Ping"));
    frames(2);
    EXPECT_EQ(probe->calls, 1);
    // A cancelled call never runs, so the count stays at one although two seconds pass.
    probe->invoke("Ping", 1.0f);
    probe->cancel_invoke("Ping");
    frames(120);
    EXPECT_EQ(probe->calls, 1);
}

TEST_F(Lifecycle, MessageReachesEveryComponentWithThatOperation) {
    write("scenes/A.json", R"({"objects": [{"name": "Two", "components": [
        {"type": "Probe", "label": "x"}, {"type": "Probe", "label": "y"}]}]})");
    ASSERT_TRUE(engine().scenes().load_now("A"));
    GameObject* two = engine().world().find_path("/Two");
    // The result is the number of components that had the operation. An unknown name gives 0 and
    // is not an error.
    EXPECT_EQ(two->send_message("Ping"), 2);
    EXPECT_EQ(two->send_message("Nothing"), 0);
    EXPECT_EQ(two->send_message("SetValue", Value(2.5)), 2);
    EXPECT_EQ(two->get_component<Probe>()->value, 2.5f);
}

TEST_F(Lifecycle, FindByNameAndTagSeesActiveObjectsOnly) {
    write("scenes/A.json", R"({"objects": [
        {"name": "Car", "tag": "Maincar", "active": false},
        {"name": "Car", "tag": "Maincar"},
        {"name": "Hidden", "active": false}]})");
    ASSERT_TRUE(engine().scenes().load_now("A"));
    World& w = engine().world();
    // The index counts siblings of the same name from zero, inactive ones included, so /Car[1] is
    // the second, active car. Lookup by path sees inactive objects, while lookup by name or tag
    // skips them.
    EXPECT_EQ(w.find("Car"), w.find_path("/Car[1]"));
    EXPECT_EQ(w.find_with_tag("Maincar"), w.find_path("/Car[1]"));
    EXPECT_EQ(w.find("Hidden"), nullptr);
    EXPECT_NE(w.find_path("/Hidden"), nullptr);
    EXPECT_EQ(w.find_all_with_tag("Maincar").size(), 1u);
}

TEST_F(Lifecycle, BindingsCallOperationsAndShowOrHideObjects) {
    write("scenes/A.json", R"({"objects": [
        {"name": "Panel"},
        {"name": "Button", "components": [{"type": "Probe", "label": "btn", "onPing": [
            {"target": {"ref": "/Panel"}, "type": "GameObject", "method": "SetActive", "arg": false},
            {"target": {"ref": "."}, "type": "Probe", "method": "SetValue", "arg": 7}]}]}]})");
    std::string e;
    ASSERT_TRUE(engine().scenes().load_now("A", &e)) << e;
    auto* probe = engine().world().find_path("/Button")->get_component<Probe>();
    // Called directly because Ping does not run the onPing bindings. The first target is another
    // object, hidden through SetActive; the second, ".", is the object that holds the probe.
    invoke_all(probe->onPing);
    EXPECT_FALSE(engine().world().find_path("/Panel")->active_self());
    EXPECT_EQ(probe->value, 7.0f);
}

}  // namespace
}  // namespace bw::test
