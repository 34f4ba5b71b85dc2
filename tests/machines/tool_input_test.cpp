// The tool-slider handlers: press raises the joint's flag (and keeps the deflection in
// `speed`), release recentres the set, lowers every flag of the class and stops the
// machine-joint sound; start clears the flags.
#include "machines/tool_input.h"

#include "machines/loading_control_script.h"
#include "tests/machines/machines_fixture.h"

namespace bw::test {
namespace {

// Five root objects with one handler each, all pointing sound1 at the same /Sound. Because the
// sound is shared, a press on one machine and a release on another act on the same source, which
// the tests below count on.
constexpr const char* kHandlers = R"(
    {"name": "Excavator", "components": [{"type": "ExcavatorWorkingToolsInput", "sound1": {"ref": "/Sound"}}]},
    {"name": "Crane", "components": [{"type": "CraneWrokingToolInput", "sound1": {"ref": "/Sound"}}]},
    {"name": "Dumper", "components": [{"type": "DumperWorkingToolInput", "sound1": {"ref": "/Sound"}}]},
    {"name": "Loader", "components": [{"type": "LoaderTruckToolInput", "sound1": {"ref": "/Sound"}}]},
    {"name": "Plow", "components": [{"type": "PlowTruckToolInput", "sound1": {"ref": "/Sound"}}]})";

// One row per press operation. Flag and speed are pointers to static members, so a test can read
// or write the state without holding the component. Slider and speed go together: both are set or
// both are null.
struct Member {
    const char* path;
    const char* type;
    const char* press;
    bool* flag;
    const char* slider;  // whose deflection goes into speed, or nullptr
    float* speed;
    // The value joint_sound_plays() should give right after the press, starting from a stopped
    // sound.
    bool sound;
    const char* release;
};

// Operations and types are looked up by these strings, so their spelling has to match the
// registered names exactly. The rows stand in the same order as the entries of flags(): four for
// the excavator, three for the crane, two for the dumper, then loader and plow. The crane's
// RoateCrane is the one press that is expected to stay silent.
const Member kMembers[] = {
    {"/Excavator", "ExcavatorWorkingToolsInput", "RoateCrane",
     &ExcavatorWorkingToolsInput::rotatecrane, "ExcavatorUpperRoate",
     &ExcavatorWorkingToolsInput::speed, true, "ReleaseRotateButton"},
    {"/Excavator", "ExcavatorWorkingToolsInput", "RotateUp", &ExcavatorWorkingToolsInput::rotateup,
     "ExcavatorDipper", &ExcavatorWorkingToolsInput::speed, true, "ReleaseRotateButton"},
    {"/Excavator", "ExcavatorWorkingToolsInput", "CraneExtend",
     &ExcavatorWorkingToolsInput::craneextend, "ExcavatorBoom", &ExcavatorWorkingToolsInput::speed,
     true, "ReleaseRotateButton"},
    {"/Excavator", "ExcavatorWorkingToolsInput", "CraneTool",
     &ExcavatorWorkingToolsInput::CraneToolflag, "ExcavatorTool",
     &ExcavatorWorkingToolsInput::speed, true, "ReleaseRotateButton"},
    {"/Crane", "CraneWrokingToolInput", "RoateCrane", &CraneWrokingToolInput::rotatecraneflag,
     "CraneUpperRoate", &CraneWrokingToolInput::speed, false, "ReleaseRotateButton"},
    {"/Crane", "CraneWrokingToolInput", "RotateUp", &CraneWrokingToolInput::rotateupflag,
     "CraneDipper", &CraneWrokingToolInput::speed, true, "ReleaseRotateButton"},
    {"/Crane", "CraneWrokingToolInput", "CraneExtend", &CraneWrokingToolInput::craneextendflag,
     "CraneBoom", &CraneWrokingToolInput::speed, true, "ReleaseRotateButton"},
    {"/Dumper", "DumperWorkingToolInput", "DumperBody", &DumperWorkingToolInput::DumperBackBodyFlag,
     nullptr, nullptr, true, "ReleaseButton"},
    {"/Dumper", "DumperWorkingToolInput", "DumperBack", &DumperWorkingToolInput::DumperBackBarFlag,
     nullptr, nullptr, true, "ReleaseButton"},
    {"/Loader", "LoaderTruckToolInput", "RotateArm", &LoaderTruckToolInput::loaderBar, nullptr,
     nullptr, true, "ReleaseButton"},
    {"/Plow", "PlowTruckToolInput", "RotateArm", &PlowTruckToolInput::PlowHead, nullptr, nullptr,
     true, "ReleaseButton"},
};

class ToolInputTest : public MachinesTest {
protected:
    void SetUp() override {
        MachinesTest::SetUp();
        // Level 8 is one of the levels in which the crane's release recentres all three of its
        // sliders. The release test below expects that; the tower crane test sets other levels
        // itself.
        Gameconstant::selectedlevel = 8;
        load_machines(kHandlers);
    }
    // Snapshot of the static flags in the order of kMembers. Expected vectors are written by
    // position: 0 to 3 excavator, 4 to 6 crane, 7 and 8 dumper, 9 loader, 10 plow. A new flag has
    // to be added here, in the table and in each expected vector.
    std::vector<bool> flags() {
        return {ExcavatorWorkingToolsInput::rotatecrane,
                ExcavatorWorkingToolsInput::rotateup,
                ExcavatorWorkingToolsInput::craneextend,
                ExcavatorWorkingToolsInput::CraneToolflag,
                CraneWrokingToolInput::rotatecraneflag,
                CraneWrokingToolInput::rotateupflag,
                CraneWrokingToolInput::craneextendflag,
                DumperWorkingToolInput::DumperBackBodyFlag,
                DumperWorkingToolInput::DumperBackBarFlag,
                LoaderTruckToolInput::loaderBar,
                PlowTruckToolInput::PlowHead};
    }
};

TEST_F(ToolInputTest, EachPressRaisesItsFlagKeepsTheDeflectionAndSoundsAsTabled) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(std::string(m.type) + "." + m.press);
        // The row before left its flag raised and perhaps the sound playing. Without this reset
        // the count below would exceed one, and the silent crane swing would seem to sound because
        // the excavator row ahead of it does.
        clear_flags();
        at("/Sound").Stop();
        // A slider rests at 0.5 and speed is twice the value minus one, so 0.8 must give 0.6.
        if (m.slider) set_slider(m.slider, 0.8f);
        call(m.path, m.type, m.press);
        EXPECT_TRUE(*m.flag);
        // Counts over all eleven flags, so a press that also raised a flag of another machine
        // would show up as 2 or more.
        int raised = 0;
        for (bool f : flags())
            raised += f;
        EXPECT_EQ(raised, 1) << "only the joint's own flag";
        if (m.speed) {
            EXPECT_NEAR(*m.speed, 0.6f, 1e-6);
        }
        EXPECT_EQ(joint_sound_plays(), m.sound);
        // Back to rest, so that no deflection is carried into the following rows.
        if (m.slider) set_slider(m.slider, 0.5f);
    }
}

TEST_F(ToolInputTest, SpeedRunsFromMinusOneToOneOverTheSlider) {
    // Pairs of slider value and expected speed, from speed = 2 * value - 1; for example 0.25 gives
    // -0.5. No release comes between the presses, so each press must overwrite the speed of the
    // one before.
    const std::pair<float, float> cases[] = {{0, -1}, {0.25f, -0.5f}, {0.5f, 0}, {1, 1}};
    for (const auto& [value, speed] : cases) {
        set_slider("ExcavatorUpperRoate", value);
        call("/Excavator", "ExcavatorWorkingToolsInput", "RoateCrane");
        EXPECT_FLOAT_EQ(ExcavatorWorkingToolsInput::speed, speed) << value;
    }
}

TEST_F(ToolInputTest, ReleaseLowersEveryFlagOfItsClassRecentresItsSetAndStopsTheSound) {
    struct Case {
        const char* path;
        const char* type;
        const char* release;
        // Sliders that must read 0.5 after the release. For the dumper, loader and plow these are
        // not named in kMembers, since their presses take no deflection.
        std::vector<const char*> recentred;
        std::vector<bool> flags_after;  // every flag raised before the release
    };
    // The first four places are the excavator's flags, now down; the other seven belong to
    // machines that were not released and must stay up.
    const std::vector<bool> only_excavator_down = {false, false, false, false, true, true,
                                                   true,  true,  true,  true,  true};
    const Case cases[] = {
        {"/Excavator",
         "ExcavatorWorkingToolsInput",
         "ReleaseRotateButton",
         {"ExcavatorUpperRoate", "ExcavatorDipper", "ExcavatorBoom", "ExcavatorTool"},
         only_excavator_down},
        {"/Crane",
         "CraneWrokingToolInput",
         "ReleaseRotateButton",
         {"CraneUpperRoate", "CraneDipper", "CraneBoom"},
         {true, true, true, true, false, false, false, true, true, true, true}},
        {"/Dumper",
         "DumperWorkingToolInput",
         "ReleaseButton",
         {"DumperBack", "DumperBar"},
         {true, true, true, true, true, true, true, false, false, true, true}},
        {"/Loader",
         "LoaderTruckToolInput",
         "ReleaseButton",
         {"LoaderArm"},
         {true, true, true, true, true, true, true, true, true, false, true}},
        {"/Plow",
         "PlowTruckToolInput",
         "ReleaseButton",
         {"PlowHead"},
         {true, true, true, true, true, true, true, true, true, true, false}},
    };
    // Each case starts from the same full state: all flags raised through real presses and all
    // sliders off centre. The release of the previous case is undone by that, so the order of the
    // cases does not matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        for (const Member& m : kMembers) {
            call(m.path, m.type, m.press);
            if (m.slider) set_slider(m.slider, 0.9f);
        }
        // These four sliders have no row of their own in kMembers, so the loop above does not move
        // them. At 0.1 they are clearly off centre, and a later 0.5 can only come from the
        // release.
        for (const char* n : {"DumperBack", "DumperBar", "LoaderArm", "PlowHead"})
            set_slider(n, 0.1f);
        // Without this check the last expectation could pass merely because the sound had never
        // started.
        ASSERT_TRUE(joint_sound_plays());
        call(c.path, c.type, c.release);
        EXPECT_EQ(flags(), c.flags_after);
        for (const char* n : c.recentred)
            EXPECT_FLOAT_EQ(slider(n).value, 0.5f) << n;
        // One machine's release silences the shared source even though the flags of the others are
        // still raised.
        EXPECT_FALSE(joint_sound_plays());
    }
}

TEST_F(ToolInputTest, InTheTowerCraneLevelsReleaseRecentresOnlyTheSwing) {
    // The second value tells whether the release also recentres the dipper and the boom. In levels
    // 2, 3, 5 and 6 just the swing slider returns to 0.5.
    const std::pair<int, bool> cases[] = {{2, false}, {3, false}, {5, false}, {6, false},
                                          {8, true},  {1, true},  {4, true}};
    for (const auto& [level, all] : cases) {
        SCOPED_TRACE(level);
        // The level changes with no reload of the machines, so the handler has to look at it when
        // it is called and not keep a value from its start.
        Gameconstant::selectedlevel = level;
        for (const char* n : {"CraneUpperRoate", "CraneDipper", "CraneBoom"})
            set_slider(n, 0.9f);
        call("/Crane", "CraneWrokingToolInput", "RotateUp");
        call("/Crane", "CraneWrokingToolInput", "CraneExtend");
        call("/Crane", "CraneWrokingToolInput", "ReleaseRotateButton");
        EXPECT_FLOAT_EQ(slider("CraneUpperRoate").value, 0.5f);
        // Where the dipper and boom are not recentred they keep the 0.9 set above, yet the flags
        // checked below are lowered in those levels too.
        EXPECT_FLOAT_EQ(slider("CraneDipper").value, all ? 0.5f : 0.9f);
        EXPECT_FLOAT_EQ(slider("CraneBoom").value, all ? 0.5f : 0.9f);
        EXPECT_FALSE(CraneWrokingToolInput::rotateupflag || CraneWrokingToolInput::craneextendflag)
            << "the joints stop in every level";
    }
}

TEST_F(ToolInputTest, TheCraneToolControlAndThePressButtonsChangeNothing) {
    // CraneTool raises a flag on the excavator, but the operation of the same name on the crane
    // does nothing. RotateOnPressButton is without effect on both.
    const std::pair<const char*, const char*> cases[] = {
        {"CraneWrokingToolInput", "CraneTool"},
        {"CraneWrokingToolInput", "RotateOnPressButton"},
        {"ExcavatorWorkingToolsInput", "RotateOnPressButton"}};
    for (const auto& [type, op] : cases) {
        // The object is picked by the first letter of the type name, which is enough to tell these
        // two types apart. Another type in the list would need its own path.
        call(std::string(type)[0] == 'C' ? "/Crane" : "/Excavator", type, op);
        EXPECT_EQ(flags(), std::vector<bool>(11, false)) << op;
        EXPECT_FALSE(joint_sound_plays()) << op;
    }
}

TEST_F(ToolInputTest, APressWhileTheJointSoundPlaysLetsItPlayOn) {
    call("/Crane", "CraneWrokingToolInput", "RotateUp");
    frame(30);
    const double position = at("/Sound").play_position();
    // The sound must be well past its beginning first. A restart would put it back near 0, which
    // the last check could not tell from playing on if this position were 0 as well.
    ASSERT_GT(position, 0.3);
    call("/Crane", "CraneWrokingToolInput", "CraneExtend");
    EXPECT_GE(at("/Sound").play_position(), position);
}

TEST_F(ToolInputTest, StartClearsTheFlagsOfEveryClassButTheDumper) {
    // Raised through the pointers and not by presses, so no sound or slider is involved and the
    // reload is the one thing that can lower them.
    for (const Member& m : kMembers)
        *m.flag = true;
    ExcavatorWorkingToolsInput::speed = CraneWrokingToolInput::speed = 0.7f;
    load_machines(kHandlers);
    // Positions 7 and 8, the dumper's two flags, survive the reload because the flags are static
    // and the dumper's start leaves them alone.
    EXPECT_EQ(flags(), (std::vector<bool>{false, false, false, false, false, false, false, true,
                                          true, false, false}));
    EXPECT_EQ(ExcavatorWorkingToolsInput::speed, 0);
    EXPECT_EQ(CraneWrokingToolInput::speed, 0);
}

TEST_F(ToolInputTest, AHandlerWithoutItsSlidersOrSoundStillRaisesAndLowersItsFlags) {
    load(R"({"objects": [{"name": "Crane", "components": [{"type": "CraneWrokingToolInput"}]}]})");
    // The frame comes before the press so that start, which clears the flags, cannot run
    // afterwards and undo it.
    frame();
    call("/Crane", "CraneWrokingToolInput", "RoateCrane");
    EXPECT_TRUE(CraneWrokingToolInput::rotatecraneflag);
    // A missing slider counts as 0.5, and 2 * 0.5 - 1 is 0.
    EXPECT_EQ(CraneWrokingToolInput::speed, 0) << "a missing slider reads as at rest";
    call("/Crane", "CraneWrokingToolInput", "ReleaseRotateButton");
    EXPECT_FALSE(CraneWrokingToolInput::rotatecraneflag);
}

// LoadingControlScript ---------------------------------------------------------------

class LoadingControlTest : public MachinesTest {
protected:
    // C0 and C2 are empty and just hold their places, so that child indices 1 and 3 fall on C1 and
    // C3. The arm starts at -10 degrees, which is read back as 350.
    void SetUp() override {
        MachinesTest::SetUp();
        // Child 3/0 is the arm, child 1/0/0 the scoop.
        load_machines(R"({"name": "Loader", "components": [
            {"type": "LoadingControlScript", "sound1": {"ref": "/Sound"}}], "children": [
              {"name": "C0"},
              {"name": "C1", "children": [{"name": "Mount", "children": [
                {"name": "Scoop", "rotation": [)" +
                      std::to_string(scoop_start_) + R"(, 0, 0]}]}]},
              {"name": "C2"},
              {"name": "C3", "children": [{"name": "Arm", "rotation": [-10, 0, 0]}]}]})");
    }
    LoadingControlScript& script() {
        return *object("/Loader").get_component<LoadingControlScript>();
    }
    float arm() { return object("/Loader/C3/Arm").transform().local_euler_angles().x; }
    float scoop() { return object("/Loader/C1/Mount/Scoop").transform().local_euler_angles().x; }
    // Starting x angle of the scoop in degrees. SetUp writes it into the scene, so a change made
    // after SetUp has no effect.
    int scoop_start_ = 0;
};

// At 0.1 degree a step, ten frames of one step and five frames of two steps each turn the arm by 1
// degree. Up lowers the angle, from 350 to 349 and then 348; thirty steps down bring it to 351.
TEST_F(LoadingControlTest, TheArmTurnsATenthOfADegreeEveryPhysicsStepWhateverTheFrameTime) {
    script().DoArmRotateUp();
    frames(10, 0.02f);  // one physics step a frame
    EXPECT_NEAR(arm(), 350 - 1.0f, 1e-3);
    frames(5, 0.04f);  // two physics steps a frame
    EXPECT_NEAR(arm(), 350 - 2.0f, 1e-3);
    script().ReleaseArmRotateUp();
    script().DoArmRotateDown();
    frames(30, 0.02f);
    EXPECT_NEAR(arm(), 350 + 1.0f, 1e-3);
}

TEST_F(LoadingControlTest, TheArmStopsAtItsBounds) {
    script().DoArmRotateUp();
    // 800 steps would turn 80 degrees, more than the 55 from 350 to 295 or the 63 from there to
    // 358. The tolerance is a little over one step of 0.1 degree, as the arm may halt up to a step
    // away from the bound.
    frames(800, 0.02f);
    EXPECT_NEAR(arm(), 295, 0.11);
    script().ReleaseArmRotateUp();
    script().DoArmRotateDown();
    frames(800, 0.02f);
    EXPECT_NEAR(arm(), 358, 0.11);
}

TEST_F(LoadingControlTest, TheScoopMovesOnlyWhileItsDownControlIsHeldTheSliderGivingTheWay) {
    set_slider("CraneUpperRoate", 0.9f);
    script().DoScoopRotateUp();  // gates nothing
    frames(10, 0.02f);
    EXPECT_NEAR(scoop(), 0, 1e-3);
    script().DoScoopRotateDown();
    EXPECT_TRUE(joint_sound_plays());
    frames(10, 0.02f);
    // Ten frames of 0.02 s are 0.2 s, so 20 degrees a second gives 4. The slider at 0.9 is not
    // fully deflected, yet the scoop turns at the full rate: the slider decides the direction and
    // not the speed.
    EXPECT_NEAR(scoop(), 360 - 4.0f, 1e-2) << "20 degrees a second";
    set_slider("CraneUpperRoate", 0.5f);
    frames(10, 0.02f);
    EXPECT_NEAR(scoop(), 356, 1e-2) << "at rest it stays";
    set_slider("CraneUpperRoate", 0.1f);
    // 6 s at 20 degrees a second would be 120 degrees, and the way from 356 through 0 to 83 is 87,
    // so the bound is reached with time to spare. One step is 0.4 degree, hence the tolerance of
    // 0.5.
    frames(300, 0.02f);
    EXPECT_NEAR(scoop(), 83, 0.5) << "stops at 83";
    // The release named for up also ends what the down control began: it recentres the slider and
    // stops the sound.
    script().ReleaseScoopRotateUp();
    EXPECT_FLOAT_EQ(slider("CraneUpperRoate").value, 0.5f);
    EXPECT_FALSE(joint_sound_plays());
}

TEST_F(LoadingControlTest, AMachineWithoutArmOrScoopIsLeftAlone) {
    // The object has neither children nor a sound. The test passes if both controls and the
    // physics steps after them run through without a crash.
    load_machines(R"({"name": "Bare", "components": [{"type": "LoadingControlScript"}]})");
    auto* s = object("/Bare").get_component<LoadingControlScript>();
    s->DoArmRotateUp();
    s->DoScoopRotateDown();
    frames(5, 0.02f);
    SUCCEED();
}

}  // namespace
}  // namespace bw::test
