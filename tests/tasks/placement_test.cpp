// The crane levels' work: the hook picks up a piece only while free and shows the drop zone
// of its count; a spot's LevelComplete sets the piece down by that count (levels 3, 5, 6, 8),
// drills level 2's holes, plays the ending and the completion; ArrowSet turns the crane's
// arrow. Contacts are delivered straight to the components, as the physics would.
#include <cmath>

#include "gameplay/level_manage.h"
#include "gameplay/look_at.h"
#include "machines/crane_hook_line.h"
#include "machines/hook_attach.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_system.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_types.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "tasks/arrow_set.h"
#include "tasks/level_complete.h"
#include "tests/machines/machines_fixture.h"

namespace bw::test {
namespace {

// Checks the crane levels' pick-up, set-down, drilling, endings, arrow and hook line by building
// small scenes in JSON and calling the components' contact handlers directly. In the placement
// tests, touch hands the hook a contact, which raises hookAttach::count and sets hookAttach::once;
// arrive hands a spot the hanging piece, with a result that depends on that count, and frees the
// hook again after the first two pieces. These values and the selected level are statics shared by
// the components, so a level is chosen before its scene is loaded. Frames are then run to let
// delayed endings and dialogs come up.
std::string r(const std::string& path) {
    return R"({"ref": ")" + path + R"("})";
}

/// A zone with a pad and a trigger, inactive like the authored drop zones.
std::string zone(const std::string& name, const std::string& task, bool active = false) {
    // The task text is a whole JSON component object, placed last in the component list, so it
    // must bring its own braces.
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"},
        {"type": "BoxCollider", "isTrigger": true}, )" +
           task + "]}";
}

std::string piece(const std::string& name) {
    return R"({"name": ")" + name +
           R"(", "tag": "racks", "active": false, "components": [{"type": "BoxCollider"}]})";
}

class PlacementTest : public MachinesTest {
protected:
    void SetUp() override {
        MachinesTest::SetUp();
        register_physics_types();
        register_render_types();
        // The count is static and would otherwise carry over from an earlier test in the same
        // process.
        LevelComplete::levelTwoCount = 0;
    }
    void configure(Engine& engine) override {
        MachinesTest::configure(engine);
        engine.add(std::make_unique<Physics>(engine));
    }
    /// The hook with its hanging pieces, the machine with its arrow, the pile, and for each
    /// crane level three zones whose LevelComplete shares one set of fields.
    void load_site(int level) {
        // Set ahead of the load, so that code run while the scene loads already sees the level.
        Gameconstant::selectedlevel = level;
        // The same three zones fill the parking fields of all four crane levels, so one scene
        // serves levels 3, 5, 6 and 8. The numbers in the names are not values of selectedlevel:
        // CompleteLevelFour, for one, is looked for in levels 3 and 8.
        std::string fields =
            R"("type": "LevelComplete", "dialog_cmplt": )" + r("/Done") +
            R"(, "levelFourParkingOne": )" + r("/Z1") + R"(, "levelFourParkingTwo": )" + r("/Z2") +
            R"(, "levelFourParkingThree": )" + r("/Z3") + R"(, "levelSevenParkingOne": )" +
            r("/Z1") + R"(, "levelSevenParkingTwo": )" + r("/Z2") +
            R"(, "levelSevenParkingThree": )" + r("/Z3") + R"(, "levelNineParkingOne": )" +
            r("/Z1") + R"(, "levelNineParkingTwo": )" + r("/Z2") +
            R"(, "levelNineParkingThree": )" + r("/Z3") + R"(, "levelSixParkingOne": )" + r("/Z1") +
            R"(, "levelSixParkingTwo": )" + r("/Z2") + R"(, "levelSixParkingThree": )" + r("/Z3");
        for (const char* carried : {"cranePillar", "craneCounter", "craneRoof", "craneRoad"})
            fields += std::string(R"(, ")") + carried + R"(": )" + r("/Hook/Piece");
        // Builds names such as placedPillarOne and placedPillarTwo. There are two placed objects
        // for three pieces, as the third arrival leads to /Ending.
        for (const char* placed : {"placedPillar", "placedCounter", "placedRoof", "placedRoad"})
            fields += std::string(R"(, ")") + placed + R"(One": )" + r("/Placed1") + R"(, ")" +
                      placed + R"(Two": )" + r("/Placed2");
        for (const char* ending :
             {"levelFourEnding", "levelSevenEnding", "levelNineEnding", "levelSixEnding"})
            fields += std::string(R"(, ")") + ending + R"(": )" + r("/Ending");
        fields += R"(, "pickThisPillar": )" + r("/Pick") + R"(, "hideArrow": )" +
                  r("/Machine/ArrowParent/Arrow") + R"(, "hideMaterial": )" + r("/Material") +
                  R"(, "hideArrowFive": )" + r("/Machine/ArrowParent/Arrow") +
                  R"(, "hideLevelNine": [)" + r("/Hide0") + "," + r("/Hide1") + "," + r("/Hide2") +
                  "," + r("/Hide3") + "," + r("/Hide4") + "," + r("/Hide5") + "," + r("/Hide6") +
                  "," + r("/Hide7") + "]";
        const std::string task = "{" + fields + "}";
        std::string hook = R"({"type": "hookAttach", "roof1": )" + r("/Hook/Piece") +
                           R"(, "roof2": )" + r("/Pick") + R"(, "towerRoofOne": )" +
                           r("/Hook/Piece") + R"(, "towerCounterOne": )" + r("/Hook/Piece") +
                           R"(, "towerCraneRoad": )" + r("/Hook/Piece");
        // The percent sign marks where the spot's number word goes: parking%LevelSeven gives
        // parkingOneLevelSeven, parkingTwoLevelSeven and parkingThreeLevelSeven. Four patterns by
        // three spots make 12 fields, all leading to /Z1, /Z2 or /Z3.
        for (const char* z :
             {"parking%LevelSeven", "parking%LevelNine", "levelSixParking%", "parking%"}) {
            std::string f = z;
            for (const auto& [n, p] : {std::pair{"One", "/Z1"}, {"Two", "/Z2"}, {"Three", "/Z3"}}) {
                std::string name = f;
                name.replace(name.find('%'), 1, n);
                hook += R"(, ")" + name + R"(": )" + r(p);
            }
        }
        hook += "}";
        std::string hides;
        // Each entry gets a renderer, because the ending switches off the renderer of some entries
        // and deactivates the others.
        for (int i = 0; i < 8; ++i)
            hides +=
                R"(, {"name": "Hide)" + std::to_string(i) +
                R"(", "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"}]})";
        // The machine and the zones are separate roots, so level 8's ending can hide the machine
        // while the component on /Z3 goes on to complete the level. The piece is a child of the
        // hook and moves with it.
        load_machines(R"({"name": "Hook", "components": [
                {"type": "SphereCollider", "radius": 0.5, "isTrigger": true}, )" +
                      hook + R"(],
              "children": [)" +
                      piece("Piece") + R"(]},
            {"name": "Machine", "tag": "Maincar", "children": [{"name": "ArrowParent", "children": [
                {"name": "Arrow", "components": [{"type": "LookAt"}]}]}]},
            {"name": "Pile", "components": [{"type": "BoxCollider"}]},
            {"name": "Pick"}, {"name": "Material"}, {"name": "Placed1", "active": false},
            {"name": "Placed2", "active": false}, {"name": "Ending", "active": false},
            {"name": "Done", "active": false}, )" +
                      zone("Z1", task) + ", " + zone("Z2", task) + ", " + zone("Z3", task) + hides);
    }
    // The component helpers look the object up on each call, so they stay right after load_site
    // has loaded another scene. They dereference the component unchecked: the path must name an
    // object that has it.
    hookAttach& hook() { return *object("/Hook").get_component<hookAttach>(); }
    LevelComplete& task(const char* zone) { return *object(zone).get_component<LevelComplete>(); }
    Collider& collider(const char* path) { return *object(path).get_component<Collider>(); }
    // Reads the object's own flag, not that of its parents. In level 8's ending, a false for the
    // arrow therefore means that it was hidden itself, not just along with the machine above it.
    bool active(const char* path) { return object(path).active_self(); }
    /// A touch of the free hook on the pile.
    void touch() { hook().on_trigger_enter(collider("/Pile")); }
    /// The hanging piece reaching a spot.
    void arrive(const char* zone) { task(zone).on_trigger_enter(collider("/Hook/Piece")); }
    Transform* arrow_target() {
        return object("/Machine/ArrowParent/Arrow").get_component<LookAt>()->target.get();
    }
};

TEST_F(PlacementTest, EachTouchOfTheFreeHookHangsAPieceAndShowsTheZoneOfItsCount) {
    for (int level : {3, 5, 6, 8}) {
        SCOPED_TRACE(level);
        load_site(level);
        // From the second level on, the count was left at 4 by the last touch below, so this also
        // shows that loading a site resets it.
        EXPECT_EQ(hookAttach::count, 0);
        EXPECT_FALSE(hookAttach::once);
        const char* zones[] = {"/Z1", "/Z2", "/Z3"};
        for (int n = 1; n <= 3; ++n) {
            touch();
            EXPECT_EQ(hookAttach::count, n);
            EXPECT_TRUE(hookAttach::once);
            EXPECT_TRUE(active("/Hook/Piece"));
            // No piece is set down here, so zones shown earlier stay: after two touches /Z1 and
            // /Z2 are active and /Z3 is not.
            for (int z = 0; z < 3; ++z)
                EXPECT_EQ(active(zones[z]), z < n) << zones[z];
            touch();
            EXPECT_EQ(hookAttach::count, n) << "a busy hook picks nothing";
            hookAttach::once = false;  // set down
        }
        touch();
        EXPECT_EQ(hookAttach::count, 4) << "a fourth piece hangs, with no zone to show";
        EXPECT_TRUE(active("/Hook/Piece"));
    }
}

TEST_F(PlacementTest, InLevelEightThePickUpTurnsTheMachineArrowAndHidesTheWaitingPart) {
    load_site(8);
    touch();
    EXPECT_EQ(arrow_target(), &object("/Z1").transform());
    EXPECT_FALSE(active("/Pick"));
    for (int level : {3, 5, 6}) {
        load_site(level);
        touch();
        EXPECT_EQ(arrow_target(), nullptr) << level;
        EXPECT_TRUE(active("/Pick")) << level;
    }
}

TEST_F(PlacementTest, OtherLevelsAndTriggerContactsPickNothing) {
    for (int level : {1, 2, 4, 7, 9, 10}) {
        load_site(level);
        touch();
        EXPECT_EQ(hookAttach::count, 0) << level;
        EXPECT_FALSE(active("/Hook/Piece")) << level;
    }
    // The hook's own solid parts entering a spot's trigger reach the hook too: not a touch.
    load_site(3);
    object("/Z1").set_active(true);
    // Level 3 does pick up from a solid collider, so a count of 0 here comes from the contact
    // being a trigger.
    hook().on_trigger_enter(collider("/Z1"));
    EXPECT_EQ(hookAttach::count, 0);
}

TEST_F(PlacementTest, TheCountDecidesWhichPieceIsSetDownWhereverItArrives) {
    for (int level : {3, 5, 6, 8}) {
        SCOPED_TRACE(level);
        load_site(level);
        touch();
        arrive("/Z1");
        EXPECT_FALSE(active("/Z1"));
        EXPECT_FALSE(active("/Hook/Piece"));
        EXPECT_TRUE(active("/Placed1"));
        EXPECT_FALSE(hookAttach::once) << "the hook is free again";
        // In level 8 the pick-up hid /Pick and aimed the arrow at the zone; the set-down shows
        // /Pick again and aims the arrow at it.
        if (level == 8) {
            EXPECT_TRUE(active("/Pick"));
            EXPECT_EQ(arrow_target(), &object("/Pick").transform());
        }
        touch();
        arrive("/Z2");
        EXPECT_FALSE(active("/Z2"));
        EXPECT_TRUE(active("/Placed2"));
        touch();
        arrive("/Z3");
        EXPECT_FALSE(active("/Hook/Piece"));
        // The delayed completion belongs to the component on /Z3, as the test with two spots below
        // shows, so the object is left active and its renderer is switched off.
        EXPECT_TRUE(active("/Z3")) << "the last spot stays, unseen";
        EXPECT_FALSE(object("/Z3").get_component<MeshRenderer>()->enabled());
        EXPECT_TRUE(hookAttach::once) << "nothing more is picked up";
    }
}

TEST_F(PlacementTest, APieceArrivingBeforeAnyPickUpChangesNothing) {
    load_site(5);
    // Zone and piece are switched on by hand while the count is still 0, a state that touch would
    // not produce.
    object("/Z1").set_active(true);
    object("/Hook/Piece").set_active(true);
    arrive("/Z1");
    EXPECT_TRUE(active("/Z1"));
    EXPECT_FALSE(active("/Placed1"));
}

TEST_F(PlacementTest, APieceInTwoSpotsAtOnceIsSetDownOnce) {
    for (int level : {3, 8}) {
        SCOPED_TRACE(level);
        load_site(level);
        touch();
        // Clearing once by hand frees the hook without a set-down, which brings the count to 3
        // with no zone used up.
        hookAttach::once = false;
        touch();
        hookAttach::once = false;
        touch();  // the third piece
        object("/Z1").set_active(true);
        // Both levels run on one engine and the service count keeps adding up, so the check takes
        // the difference.
        const int before = Services::of(engine()).count("ads", "interstitial 6");
        // One physics step delivers both enters: the first puts the piece away.
        arrive("/Z3");
        // The handler is called directly, so it runs even though the piece is inactive by now; it
        // has to turn the contact down by itself.
        arrive("/Z1");
        frame(2);
        // The ending may already be showing or may still wait on its delayed call, so either one
        // counts as begun.
        EXPECT_TRUE(task("/Z3").is_invoking("CompleteLevelFour") || active("/Ending"));
        EXPECT_FALSE(task("/Z1").is_invoking("CompleteLevelFour"));
        // Nine seconds cover the six of the ending and the two before the dialog, long enough for
        // a second completion to be counted if /Z1 had begun one.
        frame(60 * 9);
        EXPECT_EQ(Services::of(engine()).count("ads", "interstitial 6") - before, 1);
    }
}

TEST_F(PlacementTest, EachEndingShowsItsObjectAndCompletesSixSecondsLater) {
    struct Case {
        int level;
        bool hidden_set;
        bool machine_hidden;
    };
    for (const Case& c :
         {Case{3, true, false}, Case{5, true, false}, Case{6, true, false}, Case{8, false, true}}) {
        SCOPED_TRACE(c.level);
        load_site(c.level);
        Prefs::of(engine()).set_int("Rateus", 1);  // the player has rated: no rate-us question
        for (int i = 0; i < 3; ++i) {
            touch();
            arrive(i == 0 ? "/Z1" : i == 1 ? "/Z2" : "/Z3");
        }
        frame(2);
        EXPECT_TRUE(active("/Ending"));
        EXPECT_EQ(!active("/Hide0"), c.hidden_set);
        EXPECT_EQ(!object("/Machine").active_self(), c.machine_hidden);
        if (c.level == 3) {
            EXPECT_FALSE(active("/Placed1")) << "level 3's ending shows the pieces itself";
            EXPECT_FALSE(active("/Placed2"));
        }
        if (c.level == 8) {
            EXPECT_FALSE(active("/Machine/ArrowParent/Arrow"));
            EXPECT_FALSE(active("/Material"));
        }
        // With the 2 frames above this makes 472, short of the 480 in six plus two seconds; the
        // next 20 reach 492. The window leaves about ten frames of slack on either side.
        frame(60 * 6 + 60 * 2 - 10);
        EXPECT_FALSE(active("/Done"));
        frame(20);
        EXPECT_TRUE(active("/Done"));
    }
}

TEST_F(PlacementTest, TheHiddenSetHidesOrUnrendersItsEntriesAndToleratesAShortList) {
    load_site(5);
    task("/Z3").ShowLevelNineEnding();
    for (int i = 0; i < 8; ++i) {
        const std::string path = "/Hide" + std::to_string(i);
        // Entries 3 to 5 stay active with their renderer off; 0 to 2, 6 and 7 are deactivated and
        // keep their renderer enabled. The two flags are therefore opposite for each entry.
        const bool unrendered = i >= 3 && i <= 5;
        EXPECT_EQ(object(path).active_self(), unrendered) << path;
        EXPECT_EQ(object(path).get_component<MeshRenderer>()->enabled(), !unrendered) << path;
    }
    load_site(5);
    // Entries 0 to 3 remain in the list, so /Hide3 is still unrendered while /Hide4 and /Hide6 are
    // untouched, and the ending must still show.
    task("/Z3").hideLevelNine.resize(4);
    task("/Z3").ShowLevelNineEnding();
    EXPECT_FALSE(active("/Hide2"));
    EXPECT_FALSE(object("/Hide3").get_component<MeshRenderer>()->enabled());
    EXPECT_TRUE(object("/Hide4").get_component<MeshRenderer>()->enabled());
    EXPECT_TRUE(active("/Hide6"));
    EXPECT_TRUE(active("/Ending"));
}

// Level 2 -------------------------------------------------------------------------------

class DrillingTest : public PlacementTest {
protected:
    void load_drill_site() {
        Gameconstant::selectedlevel = 2;
        const std::string task =
            R"({"type": "LevelComplete", "levelTwoParkingOne": )" + r("/S1") +
            R"(, "levelTwoParkingTwo": )" + r("/S2") + R"(, "levelTwoParkingThree": )" + r("/S3") +
            R"(, "holeOne": )" + r("/H1") + R"(, "holeTwo": )" + r("/H2") +
            R"(, "drillerObject": )" + r("/Drill/Bit") + R"(, "levelSevenEnding": )" +
            r("/Ending") + R"(, "dialog_cmplt": )" + r("/Done") + "}";
        // Of the spots, /S1 alone starts active; /S2 and /S3 are shown when the hole before them
        // is done. The tip that touches the spots is a sibling of the bit, so the bit's spin does
        // not move it.
        load_machines(R"({"name": "Drill", "children": [
                {"name": "Bit"}, {"name": "Tip", "tag": "racks", "components": [{"type": "BoxCollider"}]}]},
            {"name": "H1", "active": false}, {"name": "H2", "active": false},
            {"name": "Ending", "active": false}, {"name": "Done", "active": false}, )" +
                      zone("S1", task, true) + ", " + zone("S2", task) + ", " + zone("S3", task));
        // The fixture's canvas stands for the crane's control set: its first child is a slider.
        for (LevelComplete* t : engine().world().find_components<LevelComplete>(true))
            t->towerCraneControls = Ref<GameObject>(&object("/Canvas"));
    }
    /// The drill's tip entering a spot, as the physics reports it: only to a spot whose
    /// trigger is there.
    void drill(const char* spot) {
        // A drilled spot has its collider disabled, so a second call for /S1 returns here and does
        // not reach the handler.
        BoxCollider* trigger = object(spot).get_component<BoxCollider>();
        if (!trigger->is_active_and_enabled()) return;
        object(spot).get_component<LevelComplete>()->on_trigger_enter(collider("/Drill/Tip"));
    }
    float spin() {
        // Works for a turn about z alone, where q.z and q.w are the sine and cosine of half the
        // angle. A half turn has z = 1 and w = 0, which gives 2 * 90 = 180 degrees.
        Quat q = object("/Drill/Bit").transform().local_rotation();
        return wrap_degrees(2 * std::atan2(q.z, q.w) * kRadToDeg);
    }
};

TEST_F(DrillingTest, EachSpotDrillsOnceTheControlsWaitForTheDrillAndTheThirdEndsTheLevel) {
    load_drill_site();
    GameObject& controls = object("/Canvas");
    CraneWrokingToolInput::rotatecraneflag = true;
    set_slider("ExcavatorUpperRoate", 0.8f);  // the set's first slider
    drill("/S1");
    EXPECT_EQ(LevelComplete::levelTwoCount, 1);
    EXPECT_FALSE(CraneWrokingToolInput::rotatecraneflag);
    EXPECT_FALSE(controls.active_self());
    EXPECT_FALSE(object("/S1").get_component<MeshRenderer>()->enabled());
    EXPECT_FALSE(object("/S1").get_component<BoxCollider>()->enabled());
    drill("/S1");
    EXPECT_EQ(LevelComplete::levelTwoCount, 1) << "a spot drills once";
    frame(60);
    // One second of turning makes -450 degrees, which wraps to -450 + 720 = 270.
    EXPECT_NEAR(spin(), 270, 1) << "the bit turns -450 degrees a second about its forward axis";
    // Together with the 60 frames above this makes 182, two past the three seconds that a hole
    // takes.
    frame(60 * 2 + 2);
    EXPECT_TRUE(controls.active_self());
    EXPECT_FLOAT_EQ(slider("ExcavatorUpperRoate").value, 0.5f);
    EXPECT_TRUE(CraneWrokingToolInput::rotatecraneflag);
    EXPECT_TRUE(active("/H1"));
    EXPECT_TRUE(active("/S2"));
    const float still = spin();
    frame(30);
    EXPECT_FLOAT_EQ(spin(), still) << "the bit stops with the hole";

    drill("/S2");
    frame(60 * 3 + 2);
    EXPECT_TRUE(active("/H2"));
    EXPECT_TRUE(active("/S3"));
    drill("/S3");
    EXPECT_EQ(LevelComplete::levelTwoCount, 3);
    // Both finished holes vanish as the third spot is entered, before another frame runs.
    EXPECT_FALSE(active("/H1"));
    EXPECT_FALSE(active("/H2"));
    frame(60 * 3 + 2);
    EXPECT_TRUE(active("/Ending"));
    EXPECT_FALSE(controls.active_self()) << "the third hole leaves the controls hidden";
    // Eight seconds again, six until the completion and two until the dialog, with 10 frames to
    // spare.
    frame(60 * 8 + 10);
    EXPECT_TRUE(active("/Done"));
    EXPECT_EQ(Services::of(engine()).count("ads", "interstitial 6"), 1);
}

// ArrowSet and the hook line -------------------------------------------------------------

class ArrowSetTest : public MachinesTest {
protected:
    void SetUp() override {
        MachinesTest::SetUp();
        register_physics_types();
        std::string sites;
        // Sites are numbered from 1 in child order, so selected level 2 belongs to Site2 at index
        // 1. Within a site, Target is the second child, after Marker.
        for (int i = 0; i < 10; ++i)
            sites += std::string(i ? ", " : "") + R"({"name": "Site)" + std::to_string(i + 1) +
                     R"(", "children": [{"name": "Marker"}, {"name": "Target"}]})";
        // The root /Marker, which holds the ArrowSet, is a different object from the Marker
        // children of the sites. Both of its references lead to /Levels.
        load(R"({"objects": [
            {"name": "Levels", "components": [{"type": "levelManage", "crane_Arrow": {"ref": "/Arrow"}}],
             "children": [)" +
             sites + R"(]},
            {"name": "Arrow", "components": [{"type": "LookAt"}]},
            {"name": "Marker", "components": [{"type": "BoxCollider", "isTrigger": true},
                {"type": "ArrowSet", "lvlmng": {"ref": "/Levels"}, "levels": {"ref": "/Levels"}}]},
            {"name": "Hook", "tag": "hook", "components": [{"type": "BoxCollider"}]},
            {"name": "Other", "tag": "racks", "components": [{"type": "BoxCollider"}]}]})");
    }
    void configure(Engine& engine) override {
        MachinesTest::configure(engine);
        engine.add(std::make_unique<Physics>(engine));
    }
    Transform* target() {
        return engine().world().find_path("/Arrow")->get_component<LookAt>()->target.get();
    }
};

TEST_F(ArrowSetTest, TheHookTurnsTheCraneArrowInLevelsTwoAndSixOnly) {
    struct Case {
        int level;
        const char* entering;
        const char* target;
    };
    const Case cases[] = {{2, "/Hook", "/Levels/Site2/Target"},
                          {6, "/Hook", "/Levels/Site6/Target"},
                          {3, "/Hook", nullptr},
                          {5, "/Hook", nullptr},
                          {8, "/Hook", nullptr},
                          {2, "/Other", nullptr},
                          {6, "/Other", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.entering);
        Gameconstant::selectedlevel = c.level;
        auto* arrow = engine().world().find_path("/Arrow")->get_component<LookAt>();
        // The scene is loaded once for all the cases, so a target set by the case before has to be
        // cleared; otherwise level 3 would still show Site6's.
        arrow->target = Ref<Transform>();
        auto* set = engine().world().find_path("/Marker")->get_component<ArrowSet>();
        set->on_trigger_enter(*engine().world().find_path(c.entering)->get_component<Collider>());
        Transform* want = c.target ? &engine().world().find_path(c.target)->transform() : nullptr;
        EXPECT_EQ(target(), want);
    }
}

TEST_F(ArrowSetTest, ASiteWithoutTheTargetLeavesTheArrowAlone) {
    Gameconstant::selectedlevel = 6;
    engine().world().destroy(engine().world().find_path("/Levels/Site6/Target"));
    // The frame lets the destruction take effect before the contact, which then finds the site
    // with its Marker alone.
    frames(1);
    auto* set = engine().world().find_path("/Marker")->get_component<ArrowSet>();
    set->on_trigger_enter(*engine().world().find_path("/Hook")->get_component<Collider>());
    EXPECT_EQ(target(), nullptr);
}

TEST_F(MachinesTest, TheHookLineHangsItsLoadPlumbAtTheHoistsLength) {
    // The crane's heading of 30 and the boom's tilt of -25 both reach the line through its
    // parents, so hanging plumb means undoing the tilt and keeping the heading.
    load_machines(R"({"name": "Crane", "rotation": [0, 30, 0], "children": [
        {"name": "Hoist", "rotation": [-32, 0, 0]},
        {"name": "Boom", "rotation": [-25, 0, 0], "children": [{"name": "Line", "position": [0, 0, 10],
          "components": [{"type": "CraneHookLine", "hoist": {"ref": "/Crane/Hoist"},
            "load": {"ref": "./Block"}, "cable": {"ref": "./Cable"}, "shortest": 3, "longest": 23}],
          "children": [{"name": "Cable", "scale": [0.1, 1, 0.1]}, {"name": "Block"}]}]}]})");
    Transform& hoist = object("/Crane/Hoist").transform();
    Transform& line = object("/Crane/Boom/Line").transform();
    struct Case {
        float angle, length;
    };
    // The three cases lie on a straight line: -32 gives the shortest length 3, -1.1 the longest
    // 23, and the midpoint (-32 - 1.1) / 2 = -16.55 gives (3 + 23) / 2 = 13.
    for (const Case& c : {Case{-32, 3}, Case{-1.1f, 23}, Case{-16.55f, 13}}) {
        hoist.set_local_euler_angles({c.angle, 0, 0});
        frame();
        Vec3 top = line.position(), load = object("/Crane/Boom/Line/Block").transform().position();
        EXPECT_NEAR(top.y - load.y, c.length, 1e-3) << c.angle;
        EXPECT_NEAR(top.x, load.x, 1e-4) << "straight below";
        EXPECT_NEAR(top.z, load.z, 1e-4);
        EXPECT_NEAR(object("/Crane/Boom/Line/Cable").transform().local_scale().y, c.length, 1e-3);
        EXPECT_NEAR(object("/Crane/Boom/Line/Cable").transform().local_scale().x, 0.1f, 1e-6);
    }
    // Upright, turned with the crane's heading.
    Vec3 e = line.euler_angles();
    // The boom's -25 is gone from x, while y keeps the crane's 30.
    EXPECT_NEAR(e.x, 0, 1e-3);
    EXPECT_NEAR(e.y, 30, 1e-3);
}

}  // namespace
}  // namespace bw::test
