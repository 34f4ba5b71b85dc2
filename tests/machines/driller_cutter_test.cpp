// The driller and the cutter: parking shows the tool button, 10 s in the stone's work zone
// finish the work and leaving the zone cancels it, the dust cloud's limits, the cutter disc,
// the cut pieces, the hand-over by name; and the bridge part that the drill removes.
#include "machines/bridge_drilling.h"
#include "machines/cutterworking.h"
#include "machines/driller_working.h"
#include "platform/anim/animation.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "tests/machines/site_fixture.h"

namespace bw::test {
namespace {

// Builds the scene text of a prompt whose animation does not play by itself, so a started clip is
// the doing of a machine.
std::string prompt(const char* name) {
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Animation",
        "playAutomatically": false, "clips": [{"name": "dialogeAnimation", "length": 1.5}]}]})";
}

// Only the child is shown or hidden; the group stays active, and tests address the marker as the
// group's name followed by /Marker.
std::string marker_group(const char* name, bool shown) {
    return std::string(R"({"name": ")") + name +
           R"(", "children": [{"name": "Marker", "tag": "park",
        "active": )" +
           (shown ? "true" : "false") +
           R"(, "components": [{"type": "BoxCollider", "isTrigger": true}]}]})";
}

// A run of scene objects joined by commas, without an enclosing array. The driller starts as the
// player's machine, being the one tagged Maincar. Two objects are named Drill: the button under
// Buttons, and the trigger at the root, tagged driller, that touches the bridge part. The stone
// pieces start kinematic at a height of 40, which leaves them room to fall once released.
const std::string kSite =
    std::string(R"(
    {"name": "Buttons", "children": [{"name": "Drill", "active": false}, {"name": "Cut", "active": false}]},)") +
    prompt("DrillPrompt") + "," + prompt("DriveOnPrompt") + "," + prompt("CutPrompt") + "," +
    prompt("CutDriveOnPrompt") + "," + marker_group("MainParking", true) + "," +
    marker_group("drillerparking", false) + "," + marker_group("cutterparking", false) + "," +
    marker_group("dumperparking", false) + R"(,
    {"name": "StoneZone", "tag": "stone", "components": [{"type": "BoxCollider", "isTrigger": true}]},
    {"name": "DustStorm", "components": [{"type": "ParticleSystem", "startSize": 1, "rate": 0}]},
    {"name": "bigstone", "components": [{"type": "BoxCollider"}]},
    {"name": "PickedStone", "children": [
        {"name": "Piece1", "position": [0, 40, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]},
        {"name": "Piece2", "position": [3, 40, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]}]},
    {"name": "BridgePart", "components": [{"type": "BoxCollider"},
        {"type": "BridgeDrilling", "particles": {"ref": "./Dust"},
         "refDrillerWorking": {"ref": "/Vehicles/Drillerexcavator"}}],
     "children": [{"name": "Dust", "active": false}]},
    {"name": "Drill", "tag": "driller", "components": [{"type": "BoxCollider", "isTrigger": true}]},
    {"name": "Vehicles", "components": [{"type": "VehicleManager"}], "children": [
        {"name": "Drillerexcavator", "tag": "Maincar", "components": [{"type": "DrillerWorking",
            "drillbtn": {"ref": "/Buttons/Drill"}, "drillVerma": {"ref": "./Bit"},
            "vehicle": {"ref": "/Vehicles"}, "dilldialoge": {"ref": "/DrillPrompt"},
            "drivedialoge": {"ref": "/DriveOnPrompt"}}],
         "children": [{"name": "Bit", "components": [{"type": "Animation", "playAutomatically": false,
            "clips": [{"name": "drilling", "length": 0.5, "loop": true, "curves": [{"path": ".",
              "property": "localEulerAngles.z", "keys": [[0, 0], [0.5, 360]]}]}]}]}]},
        {"name": "Cutterexcavator", "components": [{"type": "cutterworking",
            "cutterbtn": {"ref": "/Buttons/Cut"}, "cutter": {"ref": "./Disc"},
            "vehicle": {"ref": "/Vehicles"}, "cutterdialoge": {"ref": "/CutPrompt"},
            "drivedialoge": {"ref": "/CutDriveOnPrompt"}}],
         "children": [{"name": "Disc"}]},
        {"name": "Dumper"}]})";

class DrillerCutterTest : public SiteTest {
protected:
    void SetUp() override {
        SiteTest::SetUp();
        load_machines(kSite);
    }
    DrillerWorking& driller() { return comp<DrillerWorking>("/Vehicles/Drillerexcavator"); }
    cutterworking& cutter() { return comp<cutterworking>("/Vehicles/Cutterexcavator"); }
    // Calls the handler directly instead of moving the machine into the collider, so the test
    // decides the exact moment of entry.
    template <class T>
    void enter(T& machine, const std::string& other) {
        machine.on_trigger_enter(collider(other));
    }
    // An entry has no matching exit of its own: a machine stays in the zone, as far as its script
    // knows, until a test calls this.
    template <class T>
    void leave(T& machine, const std::string& other) {
        machine.on_trigger_exit(collider(other));
    }
    bool prompt_played(const char* path) {
        return comp<Animation>(path).clip() == "dialogeAnimation";
    }
    float dust() { return comp<ParticleSystem>("/DustStorm").startSize; }
    void set_dust(float s) { comp<ParticleSystem>("/DustStorm").startSize = s; }
    /// Parks the cutter at the start marker, as the driller's hand-over leaves it.
    void operate_cutter() {
        // The driller gives up the Maincar tag before the cutter takes it, so there is one
        // player's machine at a time.
        object("/Vehicles/Drillerexcavator").set_tag("Untagged");
        object("/Vehicles/Cutterexcavator").set_tag("Maincar");
        object("/MainParking/Marker").set_active(true);
        enter(cutter(), "/MainParking/Marker");
    }
};

TEST_F(DrillerCutterTest, TheWorkZoneDoesNothingBeforeTheMachineHasParked) {
    enter(driller(), "/StoneZone");
    // One second more than the work takes, so a count wrongly begun by this entry would have
    // finished.
    advance(11);
    EXPECT_FALSE(driller().drillingdone);
    EXPECT_FALSE(shown("/Buttons/Drill"));
}

TEST_F(DrillerCutterTest, ParkingShowsTheDrillButtonAndPlaysThePromptOnce) {
    enter(driller(), "/MainParking/Marker");
    EXPECT_TRUE(shown("/Buttons/Drill"));
    EXPECT_TRUE(prompt_played("/DrillPrompt"));
    EXPECT_FALSE(shown("/MainParking/Marker"));
    // Stops the first playing, so that isPlaying() after the second entry tells whether the prompt
    // was started again.
    comp<Animation>("/DrillPrompt").Stop();
    // Parking hid the marker, so it is shown again to repeat the same situation.
    object("/MainParking/Marker").set_active(true);
    enter(driller(), "/MainParking/Marker");
    EXPECT_FALSE(comp<Animation>("/DrillPrompt").isPlaying()) << "the prompt plays only once";
    // Not the player's machine: nothing at all.
    driller().done1 = false;
    object("/Buttons/Drill").set_active(false);
    object("/MainParking/Marker").set_active(true);
    object("/Vehicles/Drillerexcavator").set_tag("Untagged");
    enter(driller(), "/MainParking/Marker");
    EXPECT_FALSE(shown("/Buttons/Drill"));
    EXPECT_TRUE(shown("/MainParking/Marker"));
}

TEST_F(DrillerCutterTest, TenSecondsInTheZoneFinishTheDrillingAndLeavingCancelsThem) {
    enter(driller(), "/MainParking/Marker");
    // Leaving at 9.9 s cancels; re-entering starts a fresh 10 s.
    enter(driller(), "/StoneZone");
    advance(9.9);
    leave(driller(), "/StoneZone");
    // This reaches 14.9 s after the first entry, so a count that had survived the exit would have
    // ended by now.
    advance(5);
    EXPECT_FALSE(driller().drillingdone);
    enter(driller(), "/StoneZone");
    advance(9.9);
    EXPECT_FALSE(driller().drillingdone) << "the second entry counts from its own start";
    // Brings the second stay to 10.05 s, just past the limit.
    advance(0.15);
    EXPECT_TRUE(driller().drillingdone);
    EXPECT_FALSE(shown("/Buttons/Drill"));
    // The site starts with this marker hidden; finishing the work reveals where the driller must
    // go to hand over.
    EXPECT_TRUE(shown("/drillerparking/Marker"));
    EXPECT_TRUE(prompt_played("/DriveOnPrompt"));
    EXPECT_FALSE(driller().drillbtnPress);
}

TEST_F(DrillerCutterTest, TheDrillButtonWorksTheBitButTheCountdownNeedsOnlyTheZone) {
    enter(driller(), "/MainParking/Marker");
    // Goes through the object path, component type and operation name, as a button in a scene
    // does.
    call("/Vehicles/Drillerexcavator", "DrillerWorking", "DrillButtonPress");
    EXPECT_TRUE(driller().drillbtnPress);
    EXPECT_TRUE(comp<Animation>("/Vehicles/Drillerexcavator/Bit").isPlaying());
    call("/Vehicles/Drillerexcavator", "DrillerWorking", "DrillButtonRelease");
    EXPECT_FALSE(driller().drillbtnPress);
    EXPECT_FALSE(comp<Animation>("/Vehicles/Drillerexcavator/Bit").isPlaying());
    // The button is already released here, so the work that follows is finished by the stay in the
    // zone alone.
    enter(driller(), "/StoneZone");
    advance(10.05);
    EXPECT_TRUE(driller().drillingdone);
}

TEST_F(DrillerCutterTest, TheDrillerHandsOverToTheCutterAtItsReturnMarker) {
    enter(driller(), "/MainParking/Marker");
    enter(driller(), "/StoneZone");
    // The work is finished first, because the return marker is meant for a driller that is done.
    advance(10.05);
    enter(driller(), "/drillerparking/Marker");
    EXPECT_EQ(object("/Vehicles/Drillerexcavator").tag(), "Untagged");
    EXPECT_EQ(object("/Vehicles/Cutterexcavator").tag(), "Maincar");
    // The driller's own parking had hidden this marker, so the hand-over must have shown it again.
    EXPECT_TRUE(shown("/MainParking/Marker")) << "the cutter parks where the driller did";
    EXPECT_FALSE(shown("/drillerparking/Marker"));
}

TEST_F(DrillerCutterTest, CuttingRemovesTheBigStoneLetsThePiecesFallAndHandsOverToTheDumper) {
    operate_cutter();
    EXPECT_TRUE(shown("/Buttons/Cut"));
    EXPECT_TRUE(prompt_played("/CutPrompt"));
    enter(cutter(), "/StoneZone");
    EXPECT_TRUE(cutter().playparticles);
    advance(5);
    leave(cutter(), "/StoneZone");
    EXPECT_FALSE(cutter().playparticles);
    // Together with the 5 s before the exit this makes 11 s since the entry, longer than a count
    // that ran on would need.
    advance(6);
    EXPECT_FALSE(cutter().cuttingdone) << "leaving the zone cancelled the count";
    enter(cutter(), "/StoneZone");
    call("/Vehicles/Cutterexcavator", "cutterworking", "CutterButtonPress");
    // Taken before the work ends, while the piece is still kinematic and cannot fall.
    const float piece_y = object("/PickedStone/Piece1").transform().position().y;
    advance(10.05);
    EXPECT_TRUE(cutter().cuttingdone);
    EXPECT_FALSE(cutter().playparticles);
    // The button was pressed above and not released by the test, so finishing the cut must have
    // cleared it.
    EXPECT_FALSE(cutter().cutterbtnPress);
    EXPECT_FALSE(shown("/bigstone"));
    EXPECT_FALSE(shown("/Buttons/Cut"));
    EXPECT_TRUE(prompt_played("/CutDriveOnPrompt"));
    EXPECT_TRUE(shown("/cutterparking/Marker"));
    for (const char* p : {"/PickedStone/Piece1", "/PickedStone/Piece2"})
        EXPECT_FALSE(comp<Rigidbody>(p).isKinematic) << p;
    advance(0.5);
    // Free fall for 0.5 s covers about 1.2 m under normal gravity, so a drop of 0.5 leaves a wide
    // margin.
    EXPECT_LT(object("/PickedStone/Piece1").transform().position().y, piece_y - 0.5f);
    // Back at its marker: the dumper is the player's, with its own marker shown.
    object("/MainParking/Marker").set_active(false);
    enter(cutter(), "/cutterparking/Marker");
    EXPECT_EQ(object("/Vehicles/Cutterexcavator").tag(), "Untagged");
    EXPECT_EQ(object("/Vehicles/Dumper").tag(), "Maincar");
    EXPECT_FALSE(shown("/cutterparking/Marker"));
    EXPECT_TRUE(shown("/dumperparking/Marker"));
    EXPECT_FALSE(shown("/MainParking/Marker")) << "the start marker is not shown again";
}

TEST_F(DrillerCutterTest, TheDustGrowsWhileCuttingInTheZoneAndSettlesOutsideWithinItsLimits) {
    operate_cutter();
    struct Case {
        const char* what;
        bool in_zone, held;
        float from, after;  // start size before and after 200 frames
    };
    // Both limits are tested before a step, so the size ends slightly beyond them: growth stops at
    // the first value above 25, settling at the first below 1. The last row starts below 1 and
    // therefore does not move.
    const Case cases[] = {
        {"cutting in the zone grows it to just above 25", true, true, 24.0f, 25.05f},
        {"in the zone with the button up it stays", true, false, 12.0f, 12.0f},
        {"outside with the button held it stays", false, true, 12.0f, 12.0f},
        {"outside, released, it settles to just below 1", false, false, 2.5f, 0.7f},
        {"already small it stays", false, false, 0.95f, 0.95f},
    };
    for (const Case& c : cases) {
        // The flags are set directly rather than through triggers and buttons, which gives the
        // four combinations without starting the 10 s count.
        cutter().playparticles = c.in_zone;
        cutter().cutterbtnPress = c.held;
        set_dust(c.from);
        // Enough frames to reach a limit and then go on, so a size that kept changing past it
        // would be caught.
        frame(200);
        EXPECT_NEAR(dust(), c.after, 0.051f) << c.what;
        // The tolerance alone would accept 24.999, so these bounds demand a size really above 25
        // and at most 0.1 beyond it.
        if (c.after > 24) {
            EXPECT_GT(dust(), 25.0f) << c.what;
            EXPECT_LE(dust(), 25.1f + 1e-4f) << c.what;
        }
        // Tightens the lower side, where the tolerance alone would accept 0.649 for the settled
        // cloud.
        if (c.after < 1) {
            EXPECT_GT(dust(), 0.69f) << c.what;
        }
    }
    // While the cutter is not the player's machine the dust does not change.
    object("/Vehicles/Cutterexcavator").set_tag("Untagged");
    // Outside the zone with the button up is the state in which a size of 10 would shrink, so only
    // the missing tag holds it.
    cutter().playparticles = false;
    cutter().cutterbtnPress = false;
    set_dust(10);
    frame(30);
    EXPECT_FLOAT_EQ(dust(), 10);
}

TEST_F(DrillerCutterTest, TheDiscSpinsTwentyDegreesAFramePlusTheTimeScaleEvenWhenPaused) {
    operate_cutter();
    cutter().cutterbtnPress = true;
    Transform& disc = object("/Vehicles/Cutterexcavator/Disc").transform();
    // For a turn about X by angle a, the quaternion has x = sin(a/2) and w = cos(a/2), so twice
    // the arctangent gives back a without going through Euler angles.
    auto turned = [&] {
        const Quat q = disc.local_rotation();
        return 2 * std::atan2(q.x, q.w) * kRadToDeg;
    };
    for (float scale : {1.0f, 0.0f}) {
        // Starts each pass from no rotation, so the turn of the previous pass is not counted
        // again.
        disc.set_local_rotation({});
        engine().time().set_time_scale(scale);
        frame(2);
        // Two frames give 2 * (20 + 1) = 42 degrees at normal scale and 2 * 20 = 40 when paused.
        EXPECT_NEAR(turned(), 2 * (20 + scale), 1e-3f) << "time scale " << scale;
    }
    engine().time().set_time_scale(1);
    cutter().cutterbtnPress = false;
    disc.set_local_rotation({});
    // With the button up the disc must stay where it was reset, even with time running.
    frame(3);
    EXPECT_NEAR(turned(), 0, 1e-6f);
}

TEST_F(DrillerCutterTest, TheDrillTakesABridgePartFiveSecondsAfterItTouchesItWhileDrilling) {
    BridgeDrilling& part = comp<BridgeDrilling>("/BridgePart");
    // The button state counts at the moment of touch, and it is not pressed yet.
    part.on_trigger_enter(collider("/Drill"));
    // Longer than the 5 s a removal takes, so a removal wrongly started would show.
    advance(6);
    EXPECT_TRUE(shown("/BridgePart")) << "the drill button was not held";
    EXPECT_FALSE(shown("/BridgePart/Dust"));
    // The bridge part reads this flag through its reference to the driller, so setting it stands
    // for holding the button.
    driller().drillbtnPress = true;
    part.on_trigger_enter(collider("/StoneZone"));
    EXPECT_FALSE(shown("/BridgePart/Dust")) << "only the drill counts";
    part.on_trigger_enter(collider("/Drill"));
    EXPECT_TRUE(shown("/BridgePart/Dust"));
    advance(2);
    // A second touch 2 s after the first must not postpone the removal.
    part.on_trigger_enter(collider("/Drill"));
    advance(2.9);
    EXPECT_TRUE(shown("/BridgePart"));
    // The waits add up to 2 + 2.9 = 4.9 s with the part still there and 5.05 s with it gone;
    // counted from the second touch, it would have lasted until 7 s.
    advance(0.15);
    EXPECT_FALSE(shown("/BridgePart")) << "the first removal ends 5 s after its touch";
}

}  // namespace
}  // namespace bw::test
