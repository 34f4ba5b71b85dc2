// The excavator flow's delivery checks: the dumper's progress bar and the hand-over when it
// is full, the loading arrow, the dumper's count and its parking, a counted piece falling to
// the ground, and the frozen piece that drops after a touch.
#include "gameplay/game_complete_script.h"
#include "gameplay/game_controller.h"
#include "gameplay/look_at.h"
#include "machines/scoop_working.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/camera_fade.h"
#include "platform/ui/graphics.h"
#include "tasks/check_droped_ice.h"
#include "tasks/dropped_pieces.h"
#include "tasks/dumper_arow.h"
#include "tasks/level_steps.h"
#include "tests/machines/site_fixture.h"

namespace bw::test {
namespace {

// The world starts with the loader as the player's machine and with its controls shown, while the
// scoop's controls, the bar, the objective and the gate are hidden. The pieces have colliders only
// because the handlers are given one; no test waits for them to fall. The text "as authored" lets
// a test see that the hand-over has replaced it.
constexpr const char* kSite = R"(
    {"name": "Game", "components": [{"type": "GameCompleteScript",
        "levelcomp": {"ref": "/Game/Done"}, "levelfail": {"ref": "/Game/Failed"}}],
     "children": [{"name": "Done", "active": false}, {"name": "Failed", "active": false}]},
    {"name": "Roster", "active": false, "components": [{"type": "levelManage",
        "loader": {"ref": "/Vehicles/loader"}, "scooper": {"ref": "/Vehicles/Scoopexcavator"}}]},
    {"name": "Controls", "children": [{"name": "Loader"}, {"name": "Scoop", "active": false}]},
    {"name": "Progress", "active": false, "children": [
        {"name": "Fill", "components": [{"type": "Rect"}, {"type": "Image", "fillMethod": "horizontal", "fillAmount": 0}]}]},
    {"name": "Objective", "active": false, "children": [
        {"name": "Text", "components": [{"type": "Rect"}, {"type": "Text", "text": "as authored"}]}]},
    {"name": "Gate", "active": false},
    {"name": "MainParking", "children": [{"name": "Marker", "active": false}]},
    {"name": "dumperparking", "children": [{"name": "Marker", "tag": "park",
        "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
    {"name": "Stone", "tag": "Stone", "components": [{"type": "BoxCollider"}]},
    {"name": "Sand", "tag": "sand", "components": [{"type": "BoxCollider"}]},
    {"name": "Brick", "tag": "Brick", "components": [{"type": "BoxCollider"}]},
    {"name": "Ice", "tag": "DropedIce", "components": [{"type": "BoxCollider"}]},
    {"name": "Cut", "tag": "dropstone", "components": [{"type": "BoxCollider"}]},
    {"name": "Ground", "tag": "Plan", "components": [{"type": "BoxCollider"}]},
    {"name": "Vehicles", "components": [{"type": "VehicleManager"}], "children": [
        {"name": "loader", "tag": "Maincar", "children": [{"name": "ArrowParent", "children": [
            {"name": "Arrow", "components": [{"type": "LookAt"}]}]}]},
        {"name": "Scoopexcavator", "components": [{"type": "ScoopWorking"}], "children": [
            {"name": "Arrow", "components": [{"type": "LookAt"}]}]},
        {"name": "Dumper", "components": [
            {"type": "levelSteps", "vehicle": {"ref": "/Vehicles"}, "levelmanage": {"ref": "/Roster"},
             "loader_cntrl": {"ref": "/Controls/Loader"}, "scoop_cntrl": {"ref": "/Controls/Scoop"},
             "colider": {"ref": "/Gate"}, "image_bg": {"ref": "/Progress"},
             "img": {"ref": "/Progress/Fill"}, "dumper_arrow": {"ref": "./DumperArrow"},
             "objctv1": {"ref": "/Objective"}, "objctv2": {"ref": "/Objective/Text"}},
            {"type": "dumperArow", "arrow_loader": {"ref": "/Vehicles/loader/ArrowParent/Arrow"},
             "arrow_sccoper": {"ref": "/Vehicles/Scoopexcavator/Arrow"}, "dumper": {"ref": "."}},
            {"type": "CheckDropedIce", "vehicle": {"ref": "/Vehicles"},
             "scoopparkingcheck": {"ref": "/Vehicles/Scoopexcavator"}, "gamecond": {"ref": "/Game"}}],
         "children": [{"name": "DumperArrow", "active": false}]}]})";

// The checks sit together on the dumper, and the tests call their trigger and collision handlers
// directly, then step the time to let the delayed parts run.
class DeliveryTest : public SiteTest {
protected:
    void SetUp() override {
        SiteTest::SetUp();
        register_render_types();
        load_machines(kSite);
        // The level is a static value, so it is set back to 1 for each test; those that need
        // another level set it after loading the site.
        Gameconstant::selectedlevel = 1;
    }
    levelSteps& steps() { return comp<levelSteps>("/Vehicles/Dumper"); }
    dumperArow& arrows() { return comp<dumperArow>("/Vehicles/Dumper"); }
    CheckDropedIce& dumper() { return comp<CheckDropedIce>("/Vehicles/Dumper"); }
    float fill() { return comp<Image>("/Progress/Fill").fillAmount; }
    // Both components sit on the dumper, so each piece is reported to both, the bar's count first
    // and the arrow's after it.
    void drop(const char* what, int n = 1) {
        for (int i = 0; i < n; ++i) {
            steps().on_trigger_enter(collider(what));
            arrows().on_trigger_enter(collider(what));
        }
    }
    Collision hit_by(const char* path) {
        Collision c;
        c.collider = &collider(path);
        c.game_object = &object(path);
        return c;
    }
};

TEST_F(DeliveryTest, TwentyStonesFillTheBarAndHandTheLoadersJobToTheDumper) {
    drop("/Stone", 19);
    EXPECT_EQ(steps().count, 19);
    EXPECT_TRUE(shown("/Progress"));
    // Each stone is worth 0.05: nineteen make 0.95 and the twentieth fills the bar.
    EXPECT_NEAR(fill(), 0.95f, 1e-5f);
    EXPECT_FALSE(CameraFade::of(engine()).is_fading());
    drop("/Stone");
    EXPECT_EQ(fill(), 1.0f);
    // The twentieth stone only sets the hand-over going; a frame has to run before the fade can be
    // seen.
    frame();
    EXPECT_TRUE(CameraFade::of(engine()).is_fading()) << "the hand-over starts at once";
    EXPECT_TRUE(shown("/Objective"));
    EXPECT_EQ(comp<Text>("/Objective/Text").text, "Follow the direction and drop these Stones.");
    // Two seconds on, the loader and its controls go, the dumper is the player's.
    advance(1.9);
    EXPECT_EQ(object("/Vehicles/loader").tag(), "Maincar");
    // The checks at 1.9 s and 2.05 s lie on either side of the two second mark at which the
    // machines change over.
    advance(0.15);
    EXPECT_EQ(object("/Vehicles/loader").tag(), "Untagged");
    EXPECT_FALSE(shown("/Vehicles/loader"));
    EXPECT_FALSE(shown("/Controls/Loader"));
    EXPECT_EQ(object("/Vehicles/Dumper").tag(), "Maincar");
    EXPECT_TRUE(shown("/Vehicles/Dumper/DumperArrow"));
    EXPECT_EQ(fill(), 0.0f);
    EXPECT_FALSE(shown("/Progress"));
    // The loader's controls are gone: further stones are not counted.
    drop("/Stone", 3);
    // The count stays at 20 because the loader's controls, hidden by now, have to be shown for a
    // stone to count.
    EXPECT_EQ(steps().count, 20);
    EXPECT_EQ(fill(), 0.0f);
    // Brings the time to 5.05 s after the bar filled, just past the five seconds of the objective
    // but short of the eight of the gate.
    advance(3);
    EXPECT_FALSE(shown("/Objective")) << "the objective shows for 5 s";
    EXPECT_FALSE(shown("/Gate"));
    // Now 8.15 s have passed, just past the eight seconds.
    advance(3.1);
    EXPECT_TRUE(shown("/Gate")) << "wait1 shows the collider 8 s after the bar filled";
}

TEST_F(DeliveryTest, StonesArrivingWhileTheHandOverRunsStartNoSecondOne) {
    // Twenty stones, then five more in the two seconds before the loader's controls go: the
    // hand-over runs once, so the screen has cleared 7 s after the bar filled (a second
    // hand-over a second later would keep it dark for one more second).
    drop("/Stone", 20);
    // Halfway through the two seconds, while the loader's controls are still shown and stones
    // still count.
    advance(1.0);
    drop("/Stone", 5);
    EXPECT_EQ(steps().count, 25) << "they count, the bar is full already";
    EXPECT_EQ(fill(), 1.0f);
    // This is 7.1 s after the bar filled: a single hand-over has cleared the screen, while one
    // begun a second later would still be fading.
    advance(6.1);
    EXPECT_FLOAT_EQ(CameraFade::of(engine()).opacity(), 0.0f);
    EXPECT_EQ(object("/Vehicles/Dumper").tag(), "Maincar");
    EXPECT_FALSE(shown("/Progress"));
}

TEST_F(DeliveryTest, SandLoadsFillTheBarOnlyInTheirLevelsAndWhileTheScoopWorks) {
    struct Case {
        int level;
        bool scoop_controls;
        int loads;
        float fill;
        bool hands_over;
    };
    // A load is worth 0.5 in level 3 and 0.34 in level 9, so two loads in level 9 give 0.68 and
    // the third, at 1.02, is held at 1.0. The last three rows must stay empty: one has the scoop's
    // controls hidden, the others are levels without sand loads.
    const Case cases[] = {
        {3, true, 1, 0.5f, false}, {3, true, 2, 1.0f, true},   {9, true, 2, 0.68f, false},
        {9, true, 3, 1.0f, true},  {9, false, 3, 0.0f, false}, {1, true, 3, 0.0f, false},
        {5, true, 3, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.loads) +
                     " loads");
        // A fresh site for each row, so the bar, the counters and the tags of the row before do
        // not carry over.
        load_machines(kSite);
        Gameconstant::selectedlevel = c.level;
        object("/Controls/Scoop").set_active(c.scoop_controls);
        // The site starts with the loader as Maincar, so the scoop excavator is tagged here to
        // stand as the player's machine.
        object("/Vehicles/Scoopexcavator").set_tag("Maincar");
        drop("/Sand", c.loads);
        EXPECT_NEAR(fill(), c.fill, 1e-5f);
        // Levels 3 and 9 each have a counter of their own, and a load moves only the one of its
        // level.
        EXPECT_EQ(steps().count3, c.level == 3 && c.scoop_controls ? c.loads : 0);
        EXPECT_EQ(steps().count9, c.level == 9 && c.scoop_controls ? c.loads : 0);
        // Past the two seconds of the hand-over, so a row without one has had time to show it by
        // mistake.
        advance(2.1);
        EXPECT_EQ(object("/Vehicles/Dumper").tag() == "Maincar", c.hands_over);
        EXPECT_EQ(object("/Vehicles/Scoopexcavator").active_self(), !c.hands_over);
        if (c.hands_over) {
            EXPECT_EQ(comp<Text>("/Objective/Text").text,
                      "Need some Sand for material usage, Drop to required destinantion.");
        }
    }
}

TEST_F(DeliveryTest, ABrickInLevelFiveShowsTheColliderEightSecondsLater) {
    // Level 1 is the counterpart: the same brick and the same wait must leave the gate hidden
    // there.
    for (int level : {1, 5}) {
        load_machines(kSite);
        Gameconstant::selectedlevel = level;
        drop("/Brick");
        // Just past the eight seconds, as short a wait as will show the gate.
        advance(8.05);
        EXPECT_EQ(shown("/Gate"), level == 5) << level;
    }
}

TEST_F(DeliveryTest, TheLoadersArrowTurnsToTheDumperFromTheEighthStone) {
    LookAt& loader_arrow = comp<LookAt>("/Vehicles/loader/ArrowParent/Arrow");
    drop("/Stone", 7);
    EXPECT_EQ(arrows().stone, 7);
    // The arrow has no target before the eighth stone, so the one found below was set by that
    // stone.
    EXPECT_FALSE(loader_arrow.target);
    drop("/Stone");
    EXPECT_EQ(loader_arrow.target.get(), &object("/Vehicles/Dumper").transform());
    // In levels 3 and 9 the first sand turns the scoop excavator's arrow.
    for (int level : {1, 3, 9}) {
        // The reload clears the target set in the round before, so each level is judged by its own
        // sand.
        load_machines(kSite);
        Gameconstant::selectedlevel = level;
        drop("/Sand");
        const bool turned = comp<LookAt>("/Vehicles/Scoopexcavator/Arrow").target.get() ==
                            &object("/Vehicles/Dumper").transform();
        EXPECT_EQ(turned, level != 1) << level;
    }
}

TEST_F(DeliveryTest, TheDumperCountsEachDroppedPieceOnce) {
    // The second "/Ice" is the same object as the first. Counting took its tag away, and that is
    // why it is not counted again.
    for (const char* piece : {"/Ice", "/Cut", "/Ice", "/Stone"})
        dumper().on_collision_enter(hit_by(piece));
    EXPECT_EQ(dumper().counter, 2) << "ice and cut stone, each once; a loader stone is not counted";
    EXPECT_EQ(object("/Ice").tag(), "Untagged");
    EXPECT_EQ(object("/Cut").tag(), "Untagged");
    EXPECT_EQ(object("/Stone").tag(), "Stone");
}

TEST_F(DeliveryTest, AtItsParkingTheDumperHandsOverToTheScoopOrCompletesTheLevel) {
    // Puts the site in the state after the hand-over, with the dumper as the player's machine,
    // without playing the stones and the wait.
    object("/Vehicles/loader").set_tag("Untagged");
    object("/Vehicles/Dumper").set_tag("Maincar");
    dumper().on_trigger_enter(collider("/Stone"));
    EXPECT_EQ(object("/Vehicles/Dumper").tag(), "Maincar") << "only a park marker counts";
    dumper().on_trigger_enter(collider("/dumperparking/Marker"));
    // The marker just used is hidden and the one at the main parking shown, while the Maincar tag
    // goes on to the scoop excavator, so the level is not finished yet.
    EXPECT_FALSE(shown("/dumperparking/Marker"));
    EXPECT_TRUE(shown("/MainParking/Marker"));
    EXPECT_EQ(object("/Vehicles/Dumper").tag(), "Untagged");
    EXPECT_EQ(object("/Vehicles/Scoopexcavator").tag(), "Maincar");
    EXPECT_FALSE(shown("/Game/Done"));
    // Once the scoop excavator has parked, the dumper's parking completes the level.
    comp<ScoopWorking>("/Vehicles/Scoopexcavator").ExcavatorParked = true;
    // The first parking hid this marker, so it is shown again for the second visit.
    object("/dumperparking/Marker").set_active(true);
    dumper().on_trigger_enter(collider("/dumperparking/Marker"));
    EXPECT_TRUE(shown("/Game/Done"));
    // On this visit the level is completed and the marker is left alone, unlike on the first.
    EXPECT_TRUE(shown("/dumperparking/Marker"));
}

TEST_F(DeliveryTest, ACountedPieceOnTheGroundFailsTheLevel) {
    // The template names no outcome handler; the piece has to find the scene's own, which the
    // frame after its making gives it time to do.
    write("resources/piece.json",
          R"({"objects": [{"name": "piece", "tag": "dropstone",
              "components": [{"type": "BoxCollider"}, {"type": "checkdropedsurface"}]}]})");
    TemplateRef t = engine().resources().load_template("piece");
    ASSERT_TRUE(t);
    GameObject* piece = engine().resources().instantiate(*t);
    frame();
    auto& check = *piece->get_component<checkdropedsurface>();
    EXPECT_EQ(check.gamecond.get(), &comp<GameCompleteScript>("/Game"))
        << "made from a template, it takes the scene's outcome handler";
    check.on_collision_enter(hit_by("/Ground"));
    EXPECT_FALSE(shown("/Game/Failed")) << "not yet counted by the dumper";
    // Does what the dumper does to a piece it counts: the missing tag is how the check tells a
    // counted piece from one still to be delivered.
    piece->set_tag("Untagged");
    check.on_collision_enter(hit_by("/Stone"));
    EXPECT_FALSE(shown("/Game/Failed")) << "only the ground counts";
    check.on_collision_enter(hit_by("/Ground"));
    EXPECT_TRUE(shown("/Game/Failed"));
}

TEST_F(DeliveryTest, AFrozenPieceFallsItsDelayAfterTheFirstTouch) {
    // Being kinematic holds the piece in the air at 30 m, so any fall can only come from the
    // script.
    write("resources/frozen.json",
          R"({"objects": [{"name": "frozen", "position": [0, 30, 0], "components": [
              {"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true},
              {"type": "cudedropscript"}]}]})");
    TemplateRef t = engine().resources().load_template("frozen");
    ASSERT_TRUE(t);
    GameObject* piece = engine().resources().instantiate(*t);
    frame();
    auto& drop_script = *piece->get_component<cudedropscript>();
    EXPECT_FLOAT_EQ(drop_script.delay, 3.7f);
    drop_script.on_collision_enter(hit_by("/Stone"));
    // The second touch comes at 2 s. If it restarted the delay, the piece would fall at 5.7 s
    // instead of 3.7 s.
    advance(2);
    drop_script.on_collision_enter(hit_by("/Stone"));  // a later touch: its timer changes nothing
    // Brings the time to 3.65 s after the first touch, just short of the 3.7 s delay; the 0.1 s
    // below carries it past.
    advance(1.65);
    EXPECT_TRUE(piece->get_component<Rigidbody>()->isKinematic);
    EXPECT_NEAR(piece->transform().position().y, 30, 1e-4f);
    advance(0.1);
    EXPECT_FALSE(piece->get_component<Rigidbody>()->isKinematic);
    // Half a second of free fall is more than a metre under ordinary gravity, well beyond the 0.5
    // m asked for.
    advance(0.5);
    EXPECT_LT(piece->transform().position().y, 29.5f);
}

}  // namespace
}  // namespace bw::test
