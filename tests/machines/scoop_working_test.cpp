// ScoopWorking: what the scoop excavator's bucket takes and lets go, the pile's wear, and
// the scoop level's cut-scene, completion and failure.
#include "machines/scoop_working.h"

#include "gameplay/game_complete_script.h"
#include "machines/craneworking.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/prefs.h"
#include "platform/tween/camera_fade.h"
#include "progress/persistent_keys.h"
#include "tests/machines/site_fixture.h"

namespace bw::test {
namespace {

// Feeds a ScoopWorking component contacts by hand and checks what the bucket holds, what becomes
// of the pile and how the level ends. The tests pass colliders straight to on_trigger_stay and
// on_trigger_enter, and run frames for the parts that need a ray or time. What the bucket carries
// is kept in static members (icecount, icepicked, stonepicked, stonecount), and
// craneworking::ScoopNow, also static, tells whether the bucket is tipped. This scene has no
// craneworking driver, so each test sets that flag itself, after filling the bucket and before
// emptying it.
constexpr const char* kSite = R"(
    {"name": "Game", "components": [{"type": "GameCompleteScript",
        "levelcomp": {"ref": "/Game/Done"}, "levelfail": {"ref": "/Game/Failed"}}],
     "children": [{"name": "Done", "active": false}, {"name": "Failed", "active": false}]},
    {"name": "GameplaySound"},
    {"name": "ScoopDone", "active": false},
    {"name": "Scoop", "tag": "Maincar", "components": [{"type": "ScoopWorking",
        "sound_GP": {"ref": "/GameplaySound"}, "dialog_cmplt": {"ref": "/ScoopDone"},
        "scoop": {"ref": "./Bucket"}, "scoopice": {"ref": "./Bucket/Ice"},
        "scoopstone": {"ref": "./Bucket/Stone"},
        "levelThreeCompleteTrigger": {"ref": "/Site/destination"}, "gamecond": {"ref": "/Game"},
        "holeTwo": {"ref": "/Site/HoleTwo"}, "holeThree": {"ref": "/Site/HoleThree"},
        "planeTwo": {"ref": "/Site/PlaneTwo"}, "planeThree": {"ref": "/Site/PlaneThree"},
        "cutsceneCamera": {"ref": "/Site/CutsceneCamera"}}],
     "children": [{"name": "Bucket", "position": [0, 3, 0], "children": [
        {"name": "Fall", "active": false},
        {"name": "Ice", "active": false, "components": [{"type": "MeshFilter", "mesh": "cube"},
                                                        {"type": "MeshRenderer"}]},
        {"name": "Stone", "active": false, "position": [0, 0.5, 1], "scale": [0.8, 0.6, 0.7]}]}]},
    {"name": "Wall", "position": [0, 3, 20], "components": [{"type": "BoxCollider", "size": [10, 10, 1]}]},
    {"name": "Pile", "tag": "sanddheri", "components": [{"type": "BoxCollider"}]},
    {"name": "Pile2", "tag": "sanddheri", "components": [{"type": "BoxCollider"}]},
    {"name": "DumperBed", "tag": "dumperuppercollider", "components": [{"type": "BoxCollider"}]},
    {"name": "Rock", "tag": "DropedStone", "components": [{"type": "BoxCollider"}]},
    {"name": "Pond", "tag": "water", "components": [{"type": "BoxCollider", "isTrigger": true}]},
    {"name": "Marker", "tag": "parking", "components": [{"type": "BoxCollider", "isTrigger": true}]},
    {"name": "Site", "children": [
        {"name": "destination", "active": false, "components": [{"type": "BoxCollider", "isTrigger": true}]},
        {"name": "HoleTwo", "active": false}, {"name": "HoleThree", "active": false},
        {"name": "PlaneTwo"}, {"name": "PlaneThree"},
        {"name": "CutsceneCamera", "active": false}]})";

class ScoopTest : public SiteTest {
protected:
    // The stone's resource file is written before the scene loads, so it is in place for any test
    // that drops a stone. It has no gravity, so frames run afterwards do not make a dropped stone
    // fall.
    void SetUp() override {
        SiteTest::SetUp();
        write("resources/scoopstone1.json",
              R"({"objects": [{"name": "scoopstone1", "tag": "dropstone", "components": [
                  {"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false}]}]})");
        load_machines(kSite);
        // ScoopNow is static and outlives a scene. Without this line, a test that ended with the
        // bucket tipped would pass that pose to the next one, whose bucket would then refuse to
        // fill.
        craneworking::ScoopNow = false;
    }
    ScoopWorking& scoop() { return comp<ScoopWorking>("/Scoop"); }
    // Each call stands for one physics step of contact. No frame runs in between, so a test
    // decides exactly how many steps of wear the pile gets.
    void stay(const char* other, int steps = 1) {
        for (int i = 0; i < steps; ++i)
            scoop().on_trigger_stay(collider(other));
    }
    void enter(const char* other) { scoop().on_trigger_enter(collider(other)); }
    Vec3 scale(const char* path) { return object(path).transform().local_scale(); }
    /// Turns the bucket so that its ray meets the wall or nothing.
    void aim_at_wall(bool at_wall) {
        // The wall's centre is at the bucket's height, 3, and its near face is at z 19.5. A yaw of
        // 0 points the bucket along +z at it, and 180 points it away into empty space.
        object("/Scoop/Bucket").transform().set_local_euler_angles({0, at_wall ? 0.0f : 180.0f, 0});
    }
    // Counts dropped stones by the root name in the resource file. The stone shown in the bucket
    // is named "Stone" and so is not counted, nor is an object already marked destroyed.
    int stones_made() {
        int n = 0;
        engine().world().for_each_object(
            [&](GameObject& o) { n += o.name() == "scoopstone1" && !o.is_destroyed(); });
        return n;
    }
};

// Replays the wear rule beside the component: the pile's depth before a step decides whether that
// step wears it. The 200 steps go far beyond the 18 that wear, so the resting state is covered as
// well.
TEST_F(ScoopTest, TheFirstLoadWearsThePileEachStepUntilItsDepthIsBelowATenth) {
    aim_at_wall(false);
    Vec3 before = scale("/Pile");
    int worn = 0;
    for (int step = 0; step < 200; ++step) {
        stay("/Pile");
        const Vec3 now = scale("/Pile");
        // The depth is tested before the step, so a step that starts at 0.1 or more still takes
        // the full 0.05. From about 0.15 the pile goes to about 0.1, and the next step leaves it
        // alone.
        if (before.z >= 0.1f) {
            ++worn;
            EXPECT_FLOAT_EQ(now.x, before.x) << step;
            EXPECT_NEAR(now.y, before.y - 0.01f, 1e-6f) << step;
            EXPECT_NEAR(now.z, before.z - 0.05f, 1e-6f) << step;
        } else {
            // Exact equality is meant here: a worn-out pile must not be written at all, not even
            // by a rounding error.
            EXPECT_EQ(now, before) << "step " << step << ": a pile below 0.1 is not worn further";
        }
        before = now;
    }
    // From 1 at 0.05 a step, in single precision the 18th step lands just under 0.1.
    EXPECT_EQ(worn, 18);
    EXPECT_LT(before.z, 0.1f);
    EXPECT_GT(before.z, 0.0999f);
    // The height loses 0.01 in each of the 18 wearing steps: 1 - 0.18 = 0.82.
    EXPECT_NEAR(before.y, 0.82f, 1e-4f);
    // All those steps took one load: the full bucket counts no other.
    EXPECT_EQ(ScoopWorking::icecount, 1);
    EXPECT_TRUE(ScoopWorking::icepicked);
    EXPECT_TRUE(shown("/Scoop/Bucket/Ice"));
    EXPECT_EQ(scale("/Scoop/Bucket/Ice"), Vec3::one() * 1.5f);
    EXPECT_TRUE(shown("/Pile"));
}

// The load number selects the rule and the depth then decides. The second load removes the pile at
// 0.05 but not at 0.04; the third removes it at -0.04 but not at -0.05. Of these rows, just the
// second load's removal opens the destination.
TEST_F(ScoopTest, LaterLoadsRemoveThePileByTheirCountAndItsDepth) {
    aim_at_wall(false);
    struct Case {
        int load;  // icecount once this load is taken
        float depth;
        bool pile_stays, trigger_shown;
    };
    const Case cases[] = {
        {1, 0.09f, true, false},  // worn out already: stays as it is
        {2, 0.05f, false, true},  // the second load finishes it and opens the way
        {2, 0.04f, true, false},  {3, -0.04f, false, false},  // the third removes what is left
        {3, -0.05f, true, false}, {4, 1.0f, true, false},     // later loads do nothing to a pile
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("load " + std::to_string(c.load) + " depth " + std::to_string(c.depth));
        // A case may have hidden the pile or shown the destination, so both are put back before
        // the next one.
        object("/Pile").set_active(true);
        object("/Site/destination").set_active(false);
        object("/Pile").transform().set_local_scale({1, 1, c.depth});
        // The contact itself adds one to the count, so it starts one lower. Clearing icepicked
        // empties the bucket by hand; a bucket still holding ice would not count the contact as a
        // load.
        ScoopWorking::icecount = c.load - 1;
        ScoopWorking::icepicked = false;
        stay("/Pile");
        EXPECT_EQ(ScoopWorking::icecount, c.load);
        EXPECT_EQ(object("/Pile").active_self(), c.pile_stays);
        EXPECT_EQ(object("/Site/destination").active_self(), c.trigger_shown);
        if (c.load == 1) {
            EXPECT_FLOAT_EQ(scale("/Pile").z, c.depth);
        }
    }
}

// The same contacts that would fill a level bucket are made with ScoopNow set. The pile must keep
// its full scale too, so a refused load costs it no wear.
TEST_F(ScoopTest, ATippedBucketNeverFills) {
    aim_at_wall(false);
    craneworking::ScoopNow = true;
    stay("/Pile", 5);
    EXPECT_EQ(ScoopWorking::icecount, 0);
    EXPECT_FALSE(ScoopWorking::icepicked);
    EXPECT_FALSE(shown("/Scoop/Bucket/Ice"));
    EXPECT_EQ(scale("/Pile"), Vec3::one());
    stay("/Rock");
    EXPECT_FALSE(ScoopWorking::stonepicked);
    EXPECT_TRUE(shown("/Rock"));
}

TEST_F(ScoopTest, TippingAtTheDumperLetsTheIceFallAndShrinkAway) {
    aim_at_wall(false);
    stay("/Pile");
    craneworking::ScoopNow = true;
    const double t0 = engine().time().time();
    // The load counts as gone in the very step of the contact, while the ice stays visible for its
    // fall. The timings below run from this moment.
    stay("/DumperBed");
    EXPECT_FALSE(ScoopWorking::icepicked);
    EXPECT_TRUE(shown("/Scoop/Bucket/Fall"));
    // A second and a frame later the ice drops to 0.5; 1 s on it goes; 1 s more, the effect.
    advance(1.0);
    frame();
    EXPECT_EQ(scale("/Scoop/Bucket/Ice"), Vec3::one() * 0.5f);
    EXPECT_TRUE(shown("/Scoop/Bucket/Ice"));
    while (shown("/Scoop/Bucket/Ice"))
        frame();
    // The ice leaves about a second after it shrank, and the effect about a second after that. The
    // 0.04 allows a little over two frames of 1/60 s.
    EXPECT_NEAR(engine().time().time() - t0, 2.05, 0.04);
    EXPECT_TRUE(shown("/Scoop/Bucket/Fall"));
    while (shown("/Scoop/Bucket/Fall"))
        frame();
    EXPECT_NEAR(engine().time().time() - t0, 3.05, 0.04);
    // The bucket fills afresh as a second load.
    craneworking::ScoopNow = false;
    object("/Scoop/Bucket/Ice").transform().set_local_scale(Vec3::one());
    // An unworn second pile is used, which shows that the load count runs on from one pile to
    // another.
    stay("/Pile2");
    EXPECT_EQ(ScoopWorking::icecount, 2);
}

// The bucket is filled before ScoopNow is set, since a tipped one takes nothing. No dumper contact
// follows: the emptying comes from the component's own frame update, when the bucket is tipped and
// its ray hits something.
TEST_F(ScoopTest, ATippedLoadedBucketEmptiesItselfWhenItsRayMeetsSomething) {
    stay("/Pile");
    craneworking::ScoopNow = true;
    aim_at_wall(false);
    frame(3);
    EXPECT_TRUE(ScoopWorking::icepicked) << "pointing at nothing, the bucket keeps its load";
    aim_at_wall(true);
    frame();
    EXPECT_FALSE(ScoopWorking::icepicked);
    EXPECT_FALSE(craneworking::ScoopNow) << "cleared until the driver sets it again";
    EXPECT_TRUE(shown("/Scoop/Bucket/Fall"));
}

TEST_F(ScoopTest, AStoneIsPickedUpAndDroppedAsANewObjectOfTheBucketStonesSize) {
    aim_at_wall(false);
    stay("/Rock");
    EXPECT_TRUE(ScoopWorking::stonepicked);
    EXPECT_EQ(ScoopWorking::stonecount, 1);
    EXPECT_FALSE(shown("/Rock"));
    EXPECT_TRUE(shown("/Scoop/Bucket/Stone"));
    EXPECT_EQ(stones_made(), 0);
    // The bucket moves (the stone with it); tipped over the dumper, it drops the stone.
    object("/Scoop").transform().set_position({4, 1, -2});
    object("/Scoop").transform().set_local_scale({2, 2, 2});
    // Position and scale are read before the drop, which hides the bucket's stone. With the root
    // at (4, 1, -2), scaled by 2, and the bucket turned by 180 degrees, the stone is at about (4,
    // 8, -4) with scale (1.6, 1.2, 1.4).
    const Vec3 where = object("/Scoop/Bucket/Stone").transform().position();
    const Vec3 size = object("/Scoop/Bucket/Stone").transform().lossy_scale();
    craneworking::ScoopNow = true;
    stay("/DumperBed");
    EXPECT_FALSE(ScoopWorking::stonepicked);
    EXPECT_FALSE(shown("/Scoop/Bucket/Stone"));
    ASSERT_EQ(stones_made(), 1);
    GameObject* made = engine().world().find("scoopstone1");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->transform().position(), where);
    // The new stone has no scaled parent, so its local scale must hold the whole product of the
    // bucket stone's parents.
    EXPECT_EQ(made->transform().local_scale(), size) << "the bucket stone's world scale";
    EXPECT_EQ(made->tag(), "dropstone");
}

// Compares the two ways of emptying. The frame update clears ScoopNow after the ice, which keeps
// the stone in the bucket until the flag is set again; the dumper contact releases both loads in
// one call.
TEST_F(ScoopTest, WithIceAndAStoneTheRayEmptiesTheIceFirstAndTheDumperBoth) {
    // The frame rule: the ice goes, ScoopNow is cleared; the stone waits for the next pose.
    aim_at_wall(true);
    stay("/Pile");
    stay("/Rock");
    craneworking::ScoopNow = true;
    frame();
    EXPECT_FALSE(ScoopWorking::icepicked);
    EXPECT_TRUE(ScoopWorking::stonepicked);
    frame();
    EXPECT_TRUE(ScoopWorking::stonepicked) << "nothing has tipped the bucket again";
    craneworking::ScoopNow = true;
    frame();
    EXPECT_FALSE(ScoopWorking::stonepicked);
    EXPECT_EQ(stones_made(), 1);
    // The trigger rule at the dumper: both in one step.
    aim_at_wall(false);
    // Picking up the rock hid it, so it has to be shown again before it can serve as a second
    // stone.
    object("/Rock").set_active(true);
    craneworking::ScoopNow = false;
    stay("/Pile");
    stay("/Rock");
    craneworking::ScoopNow = true;
    stay("/DumperBed");
    EXPECT_FALSE(ScoopWorking::icepicked);
    EXPECT_FALSE(ScoopWorking::stonepicked);
    // One stone came from the ray and one from the dumper; the first is still in the scene.
    EXPECT_EQ(stones_made(), 2);
}

TEST_F(ScoopTest, WaterFailsTheLevelAndAParkingMarkerIsRemoved) {
    enter("/Pond");
    EXPECT_TRUE(shown("/Game/Failed"));
    EXPECT_EQ(engine().time().time_scale(), 0.0f);
    // Failing froze the game at time scale 0. Time is set running again before the marker part.
    engine().time().set_time_scale(1);
    // The reference lets the test look at the marker after its tag has changed and then see it
    // become empty. The tag goes at once, while the object itself is gone after the next frame.
    Ref<GameObject> marker(&object("/Marker"));
    enter("/Marker");
    EXPECT_EQ(marker->tag(), "Untagged");
    frame();
    EXPECT_FALSE(marker);
}

TEST_F(ScoopTest, TheDestinationPlaysTheCutSceneAndThenCompletes) {
    // The destination starts hidden; in play the second load reveals it. Here it is shown
    // directly, so no pile is needed.
    object("/Site/destination").set_active(true);
    CameraFade& fade = CameraFade::of(engine());
    const double t0 = engine().time().time();
    enter("/Site/destination");
    frame();
    EXPECT_TRUE(fade.is_fading());
    advance(0.5);
    EXPECT_FALSE(shown("/Site/HoleTwo"));
    advance(0.55);
    for (const char* on : {"/Site/HoleTwo", "/Site/HoleThree", "/Site/CutsceneCamera"})
        EXPECT_TRUE(shown(on)) << on;
    for (const char* off : {"/Site/PlaneTwo", "/Site/PlaneThree"})
        EXPECT_FALSE(shown(off)) << off;
    EXPECT_FALSE(comp<MeshRenderer>("/Scoop/Bucket/Ice").enabled());
    // Five seconds on the completion starts; two more and its dialog is up.
    while (!shown("/ScoopDone") && engine().time().time() - t0 < 20)
        frame();
    // The 8 seconds are about one of fading before the scene is swapped, five until completion
    // starts and two until the dialog.
    EXPECT_NEAR(engine().time().time() - t0, 8.0, 0.05);
    EXPECT_FALSE(shown("/GameplaySound"));
    EXPECT_FALSE(shown("/Scoop")) << "the machine tagged Maincar is put away";
}

// The stored value becomes the larger of itself and the selected level plus one: 3 with level 4
// gives 5, while 7 with level 1 stays 7. An absent key counts as lower than any level.
TEST_F(ScoopTest, CompletionRaisesLevelnoToTheNextLevelAndNeverLowersIt) {
    struct Case {
        bool stored;
        int levelno, selected, after;
    };
    const Case cases[] = {
        {false, 0, 1, 2}, {true, 1, 1, 2}, {true, 2, 1, 2}, {true, 7, 1, 7}, {true, 3, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("levelno " + std::to_string(c.levelno) + " level " +
                     std::to_string(c.selected));
        // Completion shows the dialog and puts the machine away, so each case needs a new scene.
        load_machines(kSite);
        Prefs& prefs = Prefs::of(engine());
        if (c.stored)
            prefs.set_int(keys::kLevelno, c.levelno);
        else
            prefs.remove(keys::kLevelno);
        Gameconstant::selectedlevel = c.selected;
        // Starts the completion routine by name, without the contact and the cut-scene. The 2.1 s
        // that follow just cover its two-second wait.
        scoop().start("Complete");
        advance(2.1);
        EXPECT_TRUE(shown("/ScoopDone"));
        // The default of -1 matches no expected result, so a key that was not written cannot pass.
        EXPECT_EQ(prefs.get_int(keys::kLevelno, -1), c.after);
    }
}

}  // namespace
}  // namespace bw::test
