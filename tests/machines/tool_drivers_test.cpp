// The tool-joint drivers: each raised flag moves its joint at the tabled rate in the
// direction of its slider, up to its bound (tested before the step); a slider at rest moves
// nothing; the control set is shown only while the machine is the "Maincar".
#include <cmath>

#include "machines/craneworking.h"
#include "machines/longcraneworking.h"
#include "machines/truck_tool_working.h"
#include "tests/machines/machines_fixture.h"

namespace bw::test {
namespace {

// Runs the real drivers on bare joint hierarchies and compares the joints' local transforms with
// tabled rates and bounds. A test tags a machine "Maincar", raises a static input flag, sets a
// slider and runs frames; the driver reads all three and moves the joint. The flags,
// craneworking::ScoopNow and Gameconstant::selectedlevel are static and outlast a scene, so a test
// has to put them in a known state first. The selected level also decides which of the crane's
// objects must carry the tag.
constexpr const char* kMachines = R"(
    {"name": "ExcavatorControls"}, {"name": "CraneControls"}, {"name": "DumperControls"},
    {"name": "LoaderControls"}, {"name": "PlowControls"},
    {"name": "Scoopexcavator"}, {"name": "Drillerexcavator"}, {"name": "Cutterexcavator"},
    {"name": "Excavator", "components": [{"type": "craneworking",
        "CraneUperPart": {"ref": "./Upper"}, "CraneUperBar": {"ref": "./Upper/Boom"},
        "craneextendedbaar": {"ref": "./Upper/Boom/Arm"}, "craneTool": {"ref": "./Upper/Boom/Arm/Bucket"},
        "ExcavaotController": {"ref": "/ExcavatorControls"},
        "scoopexcavate": {"ref": "/Scoopexcavator"}, "drillerexcavate": {"ref": "/Drillerexcavator"},
        "cutterexcavate": {"ref": "/Cutterexcavator"}}],
     "children": [{"name": "Upper", "children": [{"name": "Boom", "children": [
        {"name": "Arm", "children": [{"name": "Bucket"}]}]}]}]},
    {"name": "Crane", "components": [{"type": "Longcraneworking",
        "CraneUperPart": {"ref": "./Top"}, "CraneUperBar": {"ref": "./Top/Jib"},
        "craneextendedbaar": {"ref": "./Top/Jib/Telescope"}, "CraneController": {"ref": "/CraneControls"}}],
     "children": [{"name": "Top", "children": [{"name": "Jib", "children": [
        {"name": "Telescope", "position": [0, 0, 10]}]}]}]},
    {"name": "Dumper", "components": [{"type": "DumperTruckWorking",
        "DumperBackBody": {"ref": "./Body"}, "DumperBackBar": {"ref": "./Bar"},
        "DumperController": {"ref": "/DumperControls"}}],
     "children": [{"name": "Body"}, {"name": "Bar"}]},
    {"name": "Loader", "components": [{"type": "LoaderTruckToolWorking",
        "LoaderArm": {"ref": "./Arm"}, "loaderArmController": {"ref": "/LoaderControls"}}],
     "children": [{"name": "Arm"}]},
    {"name": "Plow", "components": [{"type": "PlowTruckToolWorking",
        "Plow": {"ref": "./Head"}, "plowController": {"ref": "/PlowControls"}}],
     "children": [{"name": "Head"}]})";

/// A joint of the driver tables, from its flag to its bounds.
struct Joint {
    // Used just to label a failure with the joint it belongs to.
    const char* name;
    const char* root;  // tagged "Maincar" to operate the machine
    const char* path;
    // Points at a static flag of the input classes, so the table can be built before any engine or
    // scene exists.
    bool* flag;
    const char* slider;
    int axis;           // 0 x, 1 y: the turn and the tested quaternion component
    // In this table the sign is opposite to the slider's: pushing it above rest turns the joint
    // towards negative angles.
    float high_rate;    // degrees a second above rest
    float low_rate;     // below rest
    // Bounds are quaternion components, sin(angle / 2), not angles. The boom's -0.1003226 is a
    // turn of about -11.5 degrees, and the bucket's 0.9 is about 128 degrees.
    double high_limit;  // the component is stepped above rest while at least this
    double low_limit;   // and below rest while at most this
};

// For five of the eight joints both bounds are negative, so the rest pose, component 0, is already
// past the lower-slider bound. From there such a joint can move just one way, which is why the
// rate and bound tests start between the bounds.
const Joint kJoints[] = {
    {"excavator boom", "/Excavator", "/Excavator/Upper/Boom", &ExcavatorWorkingToolsInput::rotateup,
     "ExcavatorDipper", 0, -15, 15, -0.1003226, 0.1},
    {"excavator arm", "/Excavator", "/Excavator/Upper/Boom/Arm",
     &ExcavatorWorkingToolsInput::craneextend, "ExcavatorBoom", 0, -15, 15, -0.4754253,
     -0.009537593},
    {"excavator bucket", "/Excavator", "/Excavator/Upper/Boom/Arm/Bucket",
     &ExcavatorWorkingToolsInput::CraneToolflag, "ExcavatorTool", 0, -20, 20, -0.3603112, 0.9},
    {"crane jib", "/Crane", "/Crane/Top/Jib", &CraneWrokingToolInput::rotateupflag, "CraneDipper",
     0, -10, 10, -0.2754253, -0.009537593},
    {"dumper body", "/Dumper", "/Dumper/Body", &DumperWorkingToolInput::DumperBackBodyFlag,
     "DumperBack", 0, -10, 10, -0.4754253, -0.009537593},
    {"dumper bar", "/Dumper", "/Dumper/Bar", &DumperWorkingToolInput::DumperBackBarFlag,
     "DumperBar", 0, -10, 10, -0.6754253, -0.01},
    {"loader arm", "/Loader", "/Loader/Arm", &LoaderTruckToolInput::loaderBar, "LoaderArm", 0, -10,
     10, -0.505, -0.009537593},
    {"plow head", "/Plow", "/Plow/Head", &PlowTruckToolInput::PlowHead, "PlowHead", 1, -10, 10,
     -0.3054253, 0.3054253},
};

class ToolDriversTest : public MachinesTest {
protected:
    void SetUp() override {
        MachinesTest::SetUp();
        // Set after the base SetUp, which saves the old level for TearDown; earlier, 8 would be
        // saved instead. It also comes before the load, which already runs one frame of the
        // drivers.
        Gameconstant::selectedlevel = 8;
        load_machines(kMachines);
    }
    Transform& joint(const char* path) { return object(path).transform(); }
    /// The joint's turn about its axis, degrees, from its local rotation.
    float turn(const char* path, int axis) {
        // For a turn about a single axis, the component is sin(a / 2) and w is cos(a / 2), so
        // twice their atan2 gives the signed angle. Using w as well keeps turns beyond 180 degrees
        // distinct, which an arcsine would fold back.
        Quat q = joint(path).local_rotation();
        return 2 * std::atan2(axis == 0 ? q.x : q.y, q.w) * kRadToDeg;
    }
    // Returns the raw quaternion component, the quantity the drivers hold against their bounds.
    float component(const char* path, int axis) {
        Quat q = joint(path).local_rotation();
        return axis == 0 ? q.x : q.y;
    }
    // The tag is all that marks a machine as operated. Drivers act on it in their frame update, so
    // its effect shows after the next frame.
    void operate(const char* root) { object(root).set_tag("Maincar"); }
    // The angle in degrees given by the last reset, from which the rate test measures the turn.
    float start_ = 0;
    /// Puts the joint between its bounds (or at rest) for the next case.
    void reset(const Joint& j, bool between = false) {
        const double mid = (j.high_limit + j.low_limit) / 2;
        // Inverts sin(angle / 2) to get an angle from the middle component. For the bucket,
        // (-0.3603 + 0.9) / 2 is about 0.27, which gives about 31 degrees.
        const float degrees = between ? static_cast<float>(2 * std::asin(mid)) * kRadToDeg : 0;
        Vec3 axis = j.axis == 0 ? Vec3::right() : Vec3::up();
        joint(j.path).set_local_rotation(Quat::angle_axis(degrees, axis));
        start_ = degrees;
        clear_flags();
        set_slider(j.slider, 0.5f);
        // All five roots lose the tag, not just this joint's, so the machine of the previous case
        // cannot go on working beside the next one.
        for (const char* r : {"/Excavator", "/Crane", "/Dumper", "/Loader", "/Plow"})
            object(r).set_tag("Untagged");
    }
};

TEST_F(ToolDriversTest, EachJointTurnsAtItsRateInTheDirectionOfItsSlider) {
    Gameconstant::selectedlevel = 8;  // the crane works as the mobile crane
    for (const Joint& j : kJoints) {
        for (float v : {0.9f, 0.1f}) {
            SCOPED_TRACE(std::string(j.name) + (v > 0.5f ? " high" : " low"));
            reset(j, true);
            operate(j.root);
            *j.flag = true;
            set_slider(j.slider, v);
            // Short enough to stay clear of the bounds: the fastest joint turns 4 degrees in this
            // time, and the closest bound is about 11.5 degrees from its start.
            frame(12);  // 0.2 s
            // Which side of rest the slider is on selects the rate. At 15 degrees a second, 0.2 s
            // makes a turn of 3 degrees.
            const float expected = (v > 0.5f ? j.high_rate : j.low_rate) * 0.2f;
            EXPECT_NEAR(turn(j.path, j.axis) - start_, expected, 1e-3f);
        }
    }
}

// Each joint is driven into its bound, left pushing against it, then reversed. Since the bound is
// tested before the step, the joint comes to rest just past it, by no more than one step.
TEST_F(ToolDriversTest, AJointStopsWithinOneStepOfItsBoundAndMovesBackAtOnce) {
    const float dt = 1.0f / 60;
    for (const Joint& j : kJoints) {
        for (float v : {0.9f, 0.1f}) {
            SCOPED_TRACE(std::string(j.name) + (v > 0.5f ? " high" : " low"));
            reset(j, true);
            operate(j.root);
            *j.flag = true;
            set_slider(j.slider, v);
            // The longest way is the bucket's, from about 31 to 128 degrees: nearly 5 s at 20
            // degrees a second, against the 12 s run here.
            frame(60 * 12);  // far longer than any joint needs
            const float c = component(j.path, j.axis);
            // One frame's turn expressed as a change of the component. The slope of sin(a / 2) is
            // at most 1/2 per radian, so this is an upper limit: 15 degrees a second gives 0.25
            // degrees a frame, or about 0.0022.
            const float step =
                std::fabs((v > 0.5f ? j.high_rate : j.low_rate) * dt) * kDegToRad / 2;
            if (v > 0.5f) {
                EXPECT_LT(c, j.high_limit);
                EXPECT_GT(c, j.high_limit - step - 1e-6);
            } else {
                EXPECT_GT(c, j.low_limit);
                EXPECT_LT(c, j.low_limit + step + 1e-6);
            }
            const float held = turn(j.path, j.axis);
            frame(10);
            EXPECT_FLOAT_EQ(turn(j.path, j.axis), held) << "held at its bound";
            // The opposite bound is far away, so a single frame in the other direction must
            // already change the angle.
            set_slider(j.slider, v > 0.5f ? 0.1f : 0.9f);
            frame();
            EXPECT_NE(turn(j.path, j.axis), held) << "moves back at once";
        }
    }
}

// Checks the two conditions apart: first a raised flag with the slider at rest, then a pushed
// slider with the flag lowered.
TEST_F(ToolDriversTest, ASliderExactlyAtRestOrALoweredFlagMovesNothing) {
    for (const Joint& j : kJoints) {
        SCOPED_TRACE(j.name);
        reset(j);
        operate(j.root);
        *j.flag = true;
        set_slider(j.slider, 0.5f);
        frame(30);
        EXPECT_EQ(turn(j.path, j.axis), 0);
        *j.flag = false;
        // From the rest pose, 0.9 is the direction in which all the joints are free to turn, as 0
        // lies above each upper-slider bound. The lowered flag is therefore what holds them.
        set_slider(j.slider, 0.9f);
        frame(30);
        EXPECT_EQ(turn(j.path, j.axis), 0);
    }
}

// Flag and slider both ask for movement in the direction that is free from rest, so the absent
// "Maincar" tag is what stops the joint.
TEST_F(ToolDriversTest, ANotOperatedMachineMovesNothing) {
    for (const Joint& j : kJoints) {
        SCOPED_TRACE(j.name);
        reset(j);
        *j.flag = true;
        set_slider(j.slider, 0.9f);
        frame(30);
        EXPECT_EQ(turn(j.path, j.axis), 0);
    }
}

TEST_F(ToolDriversTest, TheTrucksShowTheirControlSetOnlyWhileTheyAreTheMaincar) {
    const std::pair<const char*, const char*> cases[] = {
        {"/Dumper", "/DumperControls"}, {"/Loader", "/LoaderControls"}, {"/Plow", "/PlowControls"}};
    for (const auto& [machine, controls] : cases) {
        SCOPED_TRACE(machine);
        // The control sets start out active in the scene, so one frame with an untagged truck must
        // already hide its set.
        frame();
        EXPECT_FALSE(object(controls).active_self());
        operate(machine);
        frame();
        EXPECT_TRUE(object(controls).active_self());
        object(machine).set_tag("Untagged");
        frame();
        EXPECT_FALSE(object(controls).active_self());
    }
}

// The swing takes its direction and rate from the static speed, not from a slider. Half a second
// at speed 1 turns 15 degrees, and at -0.5 it turns 7.5 the other way.
TEST_F(ToolDriversTest, TheExcavatorSwingsAtSpeedTimesThirtyWithoutReadingASlider) {
    operate("/Excavator");
    ExcavatorWorkingToolsInput::rotatecrane = true;
    const std::pair<float, float> cases[] = {{1, 30}, {-0.5f, -15}, {0, 0}};
    for (const auto& [speed, rate] : cases) {
        // Each case starts from no turn, so the angle read afterwards is that case's alone.
        joint("/Excavator/Upper").set_local_rotation(Quat::identity());
        ExcavatorWorkingToolsInput::speed = speed;
        frame(30);
        EXPECT_NEAR(turn("/Excavator/Upper", 1), rate * 0.5f, 1e-2) << speed;
    }
    ExcavatorWorkingToolsInput::speed = 1;
    // Twenty seconds at 30 degrees a second make 600 degrees, well past a full turn. Half of that
    // is 300 degrees, so y ends at about 0.87 in size.
    frame(60 * 20);
    EXPECT_GT(std::fabs(joint("/Excavator/Upper").local_rotation().y), 0) << "no limit";
}

// The driver on this excavator also looks at the tags of the three machines its fields name. If
// one of them is the "Maincar" the set stays, and when a truck is, the set goes.
TEST_F(ToolDriversTest, TheExcavatorSetStaysShownForTheSceneOtherExcavators) {
    struct Case {
        const char* maincar;
        bool shown;
    };
    const Case cases[] = {{"/Excavator", true},
                          {"/Scoopexcavator", true},
                          {"/Drillerexcavator", true},
                          {"/Cutterexcavator", true},
                          {"/Dumper", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maincar);
        for (const char* o :
             {"/Excavator", "/Scoopexcavator", "/Drillerexcavator", "/Cutterexcavator", "/Dumper"})
            object(o).set_tag("Untagged");
        // Shown again for each case, because the driver may have hidden it in the case before;
        // what is tested is whether it then stays.
        object("/ExcavatorControls").set_active(true);
        operate(c.maincar);
        frame();
        EXPECT_EQ(object("/ExcavatorControls").active_self(), c.shown);
    }
}

TEST_F(ToolDriversTest, ScoopNowFollowsTheBucketPoseOperatedOrNot) {
    struct Case {
        float degrees;  // about x
        bool tipped;
    };
    // q.x = sin(angle / 2); -0.2 is about -23.07 degrees; -0.195 rounds to -0.2.
    const Case cases[] = {{0, false}, {-20, false}, {-22.5f, true}, {-40, true}, {10, false}};
    // This excavator is the scene's scoop excavator.
    auto* driver = object("/Excavator").get_component<craneworking>();
    // The scene names a separate object as its scoop excavator. Pointing the field at the driver's
    // own object makes this bucket the one that decides the flag.
    driver->scoopexcavate = Ref<GameObject>(&object("/Excavator"));
    for (bool operated : {true, false}) {
        object("/Excavator").set_tag(operated ? "Maincar" : "Untagged");
        for (const Case& c : cases) {
            joint("/Excavator/Upper/Boom/Arm/Bucket").set_local_euler_angles({c.degrees, 0, 0});
            // Preset to the opposite of the expected value, so the check passes just when the
            // driver has really written the flag in this frame.
            craneworking::ScoopNow = !c.tipped;
            frame();
            EXPECT_EQ(craneworking::ScoopNow, c.tipped) << c.degrees << " operated " << operated;
        }
    }
}

TEST_F(ToolDriversTest, OnlyTheScoopExcavatorsBucketDecidesScoopNow) {
    // The scene's scoop excavator is another machine: this excavator's tipped bucket (a
    // driller or cutter working at the same time) leaves the flag alone.
    object("/Excavator").set_tag("Maincar");
    // This pose counts as tipped for a scoop excavator, so a driver that wrongly wrote the flag
    // would turn false into true.
    joint("/Excavator/Upper/Boom/Arm/Bucket").set_local_euler_angles({-40, 0, 0});
    for (bool before : {false, true}) {
        craneworking::ScoopNow = before;
        frame();
        EXPECT_EQ(craneworking::ScoopNow, before);
    }
    // A driver with no scoop excavator named is the only one there is: it writes the flag.
    object("/Excavator").get_component<craneworking>()->scoopexcavate = {};
    craneworking::ScoopNow = false;
    frame();
    EXPECT_TRUE(craneworking::ScoopNow);
}

// Adds short names for the crane's swinging top and its telescope. Level 8 is still selected by
// the base SetUp, so the root "/Crane" is the object to tag unless a test changes the level.
class CraneDriverTest : public ToolDriversTest {
protected:
    Transform& top() { return joint("/Crane/Top"); }
    Transform& telescope() { return joint("/Crane/Top/Jib/Telescope"); }
};

TEST_F(CraneDriverTest, TheSwingTurnsTenDegreesASecondEitherWayWithoutLimit) {
    for (int level : {3, 8}) {
        SCOPED_TRACE(level);
        Gameconstant::selectedlevel = level;
        // Level 8 looks for the tag on the crane's root, level 3 on its top. Tagging the wrong one
        // would leave the swing still.
        object(level == 8 ? "/Crane" : "/Crane/Top").set_tag("Maincar");
        CraneWrokingToolInput::rotatecraneflag = true;
        // Unlike the table's joints, the swing follows the slider's sign: above rest is positive.
        // Each case runs for half a second, so the expected turn is 5 degrees, -5 or none.
        for (const auto& [v, rate] : {std::pair{0.9f, 10.0f}, {0.1f, -10.0f}, {0.5f, 0.0f}}) {
            top().set_local_rotation(Quat::identity());
            set_slider("CraneUpperRoate", v);
            frame(30);
            EXPECT_NEAR(turn("/Crane/Top", 1), rate * 0.5f, 1e-2) << v;
        }
        object(level == 8 ? "/Crane" : "/Crane/Top").set_tag("Untagged");
    }
}

TEST_F(CraneDriverTest, TheTelescopeSlidesAUnitASecondBetweenItsBoundsHeldStraight) {
    operate("/Crane");
    CraneWrokingToolInput::craneextendflag = true;
    // The telescope starts out crooked and off centre, so the checks below can tell that the
    // driver straightens its rotation but moves it along z alone.
    telescope().set_local_euler_angles({5, 10, 0});
    telescope().set_local_position({0.5f, 0.2f, 10});
    set_slider("CraneBoom", 0.9f);
    frame(30);
    EXPECT_NEAR(telescope().local_position().z, 10.5f, 1e-3);
    EXPECT_FLOAT_EQ(telescope().local_position().x, 0.5f) << "x and y are kept";
    EXPECT_FLOAT_EQ(telescope().local_position().y, 0.2f);
    Vec3 e = telescope().local_euler_angles();
    EXPECT_NEAR(e.x, 0, 1e-3);
    // The driver holds the telescope at a yaw of -0.18 degrees, which reads as 359.82 because the
    // angles come back between 0 and 360.
    EXPECT_NEAR(e.y, 359.82f, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
    frame(60 * 5);
    EXPECT_GT(telescope().local_position().z, 12.48f);
    // As with the turning joints, the bound is tested before the step. The last step starts below
    // 12.48 and adds at most 1/60 of a unit; the 1e-4 covers rounding.
    EXPECT_LT(telescope().local_position().z, 12.48f + 1.0f / 60 + 1e-4f);
    set_slider("CraneBoom", 0.1f);
    // The way back from about 12.49 to 9.65 takes just under 3 s at a unit a second, so 5 s are
    // enough to reach the lower bound.
    frame(60 * 5);
    EXPECT_LT(telescope().local_position().z, 9.646837f);
    EXPECT_GT(telescope().local_position().z, 9.646837f - 1.0f / 60 - 1e-4f);
    set_slider("CraneBoom", 0.5f);
    const float z = telescope().local_position().z;
    frame(10);
    EXPECT_EQ(telescope().local_position().z, z);
}

// On these levels the tag on the crane's top counts. The driver hides the set without it, but
// leaves showing the set to others; the test therefore shows it by hand before checking that the
// crane works.
TEST_F(CraneDriverTest, TowerLevelsHideTheSetWhenTheTopIsNotTheMaincarAndNeverShowIt) {
    for (int level : {2, 3, 5, 6}) {
        SCOPED_TRACE(level);
        Gameconstant::selectedlevel = level;
        object("/CraneControls").set_active(true);
        object("/Crane").set_tag("Maincar");  // the root does not count here
        frame();
        EXPECT_FALSE(object("/CraneControls").active_self());
        object("/Crane").set_tag("Untagged");
        object("/Crane/Top").set_tag("Maincar");
        frame();
        EXPECT_FALSE(object("/CraneControls").active_self()) << "not shown by the driver";
        object("/CraneControls").set_active(true);
        CraneWrokingToolInput::rotateupflag = true;
        set_slider("CraneDipper", 0.9f);
        joint("/Crane/Top/Jib").set_local_rotation(Quat::identity());
        frame(6);
        EXPECT_TRUE(object("/CraneControls").active_self());
        // Six frames are 0.1 s, so at -10 degrees a second the jib has turned by about -1 degree.
        EXPECT_LT(turn("/Crane/Top/Jib", 0), -0.9f) << "the crane works";
        // Tag and flags are cleared so that the next level starts with a crane that is not
        // operated.
        object("/Crane/Top").set_tag("Untagged");
        clear_flags();
    }
}

TEST_F(CraneDriverTest, OtherLevelsShowTheSetWhileTheMachineIsTheMaincarAndElseLeaveIt) {
    for (int level : {1, 4, 7, 8, 9, 10}) {
        SCOPED_TRACE(level);
        Gameconstant::selectedlevel = level;
        object("/Crane").set_tag("Untagged");
        // Both starting states are tried, since an untagged crane must neither hide nor show the
        // set on these levels.
        for (bool shown : {true, false}) {
            object("/CraneControls").set_active(shown);
            frame();
            EXPECT_EQ(object("/CraneControls").active_self(), shown) << "left alone";
        }
        operate("/Crane");
        frame();
        // The loop above ended with the set hidden, so finding it active means the driver has
        // shown it.
        EXPECT_TRUE(object("/CraneControls").active_self());
    }
}

}  // namespace
}  // namespace bw::test

namespace bw::test {
namespace {

// Builds its own scene, because the order of objects and the shared name are what matter: a search
// by name alone would meet the joint first. The slider sits inside the control set, so the
// fixture's slider helper, which looks directly under the canvas, does not fit here.
TEST_F(MachinesTest, AJointNamedLikeItsSliderStillFindsTheSlider) {
    // The loader's arm joint is "LoaderArm", as is its slider, and the machine comes first
    // in the scene: the driver reads the slider, not the joint.
    load(R"({"objects": [
        {"name": "Loader", "tag": "Maincar", "components": [{"type": "LoaderTruckToolWorking",
            "LoaderArm": {"ref": "./LoaderArm"}, "loaderArmController": {"ref": "/Canvas/LoaderControls"}}],
         "children": [{"name": "LoaderArm"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "LoaderControls", "children": [)" +
         tool_slider("LoaderArm") + "]}]}]}");
    frame();
    LoaderTruckToolInput::loaderBar = true;
    // At the far end of the slider the arm turns at the same 10 degrees a second that the table
    // expects at 0.9.
    object("/Canvas/LoaderControls/LoaderArm").get_component<Slider>()->set_value(1, false);
    frame(12);  // 0.2 s at -10 degrees a second
    const Quat q = object("/Loader/LoaderArm").transform().local_rotation();
    // The arm starts unturned, above its bound of -0.505, so it is free to turn: -10 degrees a
    // second for 0.2 s gives -2.
    EXPECT_NEAR(2 * std::atan2(q.x, q.w) * kRadToDeg, -2.0f, 1e-2f);
}

}  // namespace
}  // namespace bw::test
