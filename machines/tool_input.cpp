/*
 * Handles presses and releases of the tool controls for five machines. A press raises a static
 * flag and, for most joints, starts the joint sound; the excavator and crane also store the
 * slider's deflection in speed. A release recentres sliders, clears the machine's flags and stops
 * the sound. No joint moves here: a driver such as Longcraneworking polls the flags in its own
 * update, and needs no reference to the input component because they are static.
 */
#include "machines/tool_input.h"

#include "gameplay/gameconstant.h"
#include "gameplay/sound_manager.h"
#include "machines/tool_slider.h"
#include "platform/core/log.h"

namespace bw {

namespace {
// Must list the same levels as the test in Longcraneworking::update, which chooses its tower-crane
// rule by them; change both together.
bool tower_crane_level(int level) {
    return level == 2 || level == 3 || level == 5 || level == 6;
}
}  // namespace

// Excavator ---------------------------------------------------------------------------

void ExcavatorWorkingToolsInput::describe(Describe<ExcavatorWorkingToolsInput>& d) {
    d.static_field("rotatecrane", &ExcavatorWorkingToolsInput::rotatecrane)
        .static_field("rotateup", &ExcavatorWorkingToolsInput::rotateup)
        .static_field("craneextend", &ExcavatorWorkingToolsInput::craneextend)
        .static_field("CraneToolflag", &ExcavatorWorkingToolsInput::CraneToolflag)
        .static_field("speed", &ExcavatorWorkingToolsInput::speed)
        .field("sound1", &ExcavatorWorkingToolsInput::sound1)
        .method("RoateCrane", &ExcavatorWorkingToolsInput::RoateCrane)
        .method("RotateUp", &ExcavatorWorkingToolsInput::RotateUp)
        .method("CraneExtend", &ExcavatorWorkingToolsInput::CraneExtend)
        .method("CraneTool", &ExcavatorWorkingToolsInput::CraneTool)
        .method("ReleaseRotateButton", &ExcavatorWorkingToolsInput::ReleaseRotateButton)
        .method("RotateOnPressButton", &ExcavatorWorkingToolsInput::RotateOnPressButton);
}

// Static flags outlive the component, so a press still held when the last scene ended would
// otherwise leave a joint enabled at the start.
void ExcavatorWorkingToolsInput::on_start() {
    rotatecrane = rotateup = craneextend = CraneToolflag = false;
    speed = 0;
}

// The deflection is sampled once, at the press; moving the slider afterwards doesn't change speed
// until a handler runs again.
void ExcavatorWorkingToolsInput::RoateCrane() {
    speed = tool::deflection(tool::slider_value(world(), "ExcavatorUpperRoate"));
    rotatecrane = true;
    tool::start_joint_sound(sound1.get());
}

void ExcavatorWorkingToolsInput::RotateUp() {
    tool::start_joint_sound(sound1.get());
    speed = tool::deflection(tool::slider_value(world(), "ExcavatorDipper"));
    rotateup = true;
}

// All four excavator handlers write the same speed. If the dipper is held and the boom is then
// pressed, both flags are up but speed holds the boom's deflection.
void ExcavatorWorkingToolsInput::CraneExtend() {
    tool::start_joint_sound(sound1.get());
    speed = tool::deflection(tool::slider_value(world(), "ExcavatorBoom"));
    craneextend = true;
}

void ExcavatorWorkingToolsInput::CraneTool() {
    tool::start_joint_sound(sound1.get());
    speed = tool::deflection(tool::slider_value(world(), "ExcavatorTool"));
    CraneToolflag = true;
}

// One release serves all four joints: whichever button is let go, every slider returns to rest and
// every flag drops, so another joint still held stops as well.
void ExcavatorWorkingToolsInput::ReleaseRotateButton() {
    for (const char* name :
         {"ExcavatorUpperRoate", "ExcavatorDipper", "ExcavatorBoom", "ExcavatorTool"})
        tool::recentre(world(), name);
    rotatecrane = rotateup = craneextend = CraneToolflag = false;
    tool::stop_joint_sound(sound1.get());
}

// Leaves a log line only; no flag, slider or sound changes.
void ExcavatorWorkingToolsInput::RotateOnPressButton() {
    debug_log().info("ExcavatorWorkingToolsInput: RotateOnPressButton");
}

// Crane -------------------------------------------------------------------------------

void CraneWrokingToolInput::describe(Describe<CraneWrokingToolInput>& d) {
    d.static_field("rotatecraneflag", &CraneWrokingToolInput::rotatecraneflag)
        .static_field("rotateupflag", &CraneWrokingToolInput::rotateupflag)
        .static_field("craneextendflag", &CraneWrokingToolInput::craneextendflag)
        .static_field("speed", &CraneWrokingToolInput::speed)
        .field("sound1", &CraneWrokingToolInput::sound1)
        .method("RoateCrane", &CraneWrokingToolInput::RoateCrane)
        .method("RotateUp", &CraneWrokingToolInput::RotateUp)
        .method("CraneExtend", &CraneWrokingToolInput::CraneExtend)
        .method("CraneTool", &CraneWrokingToolInput::CraneTool)
        .method("ReleaseRotateButton", &CraneWrokingToolInput::ReleaseRotateButton)
        .method("RotateOnPressButton", &CraneWrokingToolInput::RotateOnPressButton);
}

// Clears what an earlier run may have left, since Longcraneworking acts on these flags as soon as
// they are up.
void CraneWrokingToolInput::on_start() {
    rotatecraneflag = rotateupflag = craneextendflag = false;
    speed = 0;
}

// The raised flag only enables the swing; Longcraneworking reads the slider itself each frame for
// the direction, so the player can reverse while holding.
void CraneWrokingToolInput::RoateCrane() {
    speed = tool::deflection(tool::slider_value(world(), "CraneUpperRoate"));
    rotatecraneflag = true;
}

void CraneWrokingToolInput::RotateUp() {
    tool::start_joint_sound(sound1.get());
    speed = tool::deflection(tool::slider_value(world(), "CraneDipper"));
    rotateupflag = true;
}

// Raises the flag for the telescope. Its travel limits are kept by Longcraneworking, so the flag
// may stay up at either end without harm to the range.
void CraneWrokingToolInput::CraneExtend() {
    tool::start_joint_sound(sound1.get());
    speed = tool::deflection(tool::slider_value(world(), "CraneBoom"));
    craneextendflag = true;
}

// Does nothing, but stays bound by name in describe, so a control that calls it still finds a
// method.
void CraneWrokingToolInput::CraneTool() {}

// The swing slider is recentred on every level. On level 2 it is the only one; on level 4 the
// dipper and boom sliders are recentred too.
void CraneWrokingToolInput::ReleaseRotateButton() {
    tool::recentre(world(), "CraneUpperRoate");
    // The tower crane's hoist and trolley sliders stay where the player left them.
    if (!tower_crane_level(Gameconstant::selectedlevel)) {
        tool::recentre(world(), "CraneDipper");
        tool::recentre(world(), "CraneBoom");
    }
    // This is what stops the joints on tower-crane levels, where two sliders may still be off
    // centre: Longcraneworking ignores a slider whose flag is down. The next press resumes from
    // the slider's kept position.
    rotatecraneflag = rotateupflag = craneextendflag = false;
    tool::stop_joint_sound(sound1.get());
}

void CraneWrokingToolInput::RotateOnPressButton() {
    debug_log().info("CraneWrokingToolInput: RotateOnPressButton");
}

// Dumper ------------------------------------------------------------------------------

void DumperWorkingToolInput::describe(Describe<DumperWorkingToolInput>& d) {
    d.static_field("DumperBackBodyFlag", &DumperWorkingToolInput::DumperBackBodyFlag)
        .static_field("DumperBackBarFlag", &DumperWorkingToolInput::DumperBackBarFlag)
        .field("sound1", &DumperWorkingToolInput::sound1)
        .method("DumperBody", &DumperWorkingToolInput::DumperBody)
        .method("DumperBack", &DumperWorkingToolInput::DumperBack)
        .method("ReleaseButton", &DumperWorkingToolInput::ReleaseButton);
}

// Only enables the joint. Unlike the excavator and crane handlers it stores no speed, so the
// slider's value isn't sampled at the press.
void DumperWorkingToolInput::DumperBody() {
    tool::start_joint_sound(sound1.get());
    DumperBackBodyFlag = true;
}

void DumperWorkingToolInput::DumperBack() {
    tool::start_joint_sound(sound1.get());
    DumperBackBarFlag = true;
}

// Both sliders and both flags are reset whichever of the two buttons is let go, so the body and
// the bar stop together.
void DumperWorkingToolInput::ReleaseButton() {
    tool::recentre(world(), "DumperBack");
    tool::recentre(world(), "DumperBar");
    DumperBackBodyFlag = DumperBackBarFlag = false;
    tool::stop_joint_sound(sound1.get());
}

// Loader ------------------------------------------------------------------------------

void LoaderTruckToolInput::describe(Describe<LoaderTruckToolInput>& d) {
    d.static_field("loaderBar", &LoaderTruckToolInput::loaderBar)
        .field("sound1", &LoaderTruckToolInput::sound1)
        .method("RotateArm", &LoaderTruckToolInput::RotateArm)
        .method("ReleaseButton", &LoaderTruckToolInput::ReleaseButton);
}

// The flag is static and could still be set from an earlier run; clearing it keeps the arm
// disabled until the first press.
void LoaderTruckToolInput::on_start() {
    loaderBar = false;
}

void LoaderTruckToolInput::RotateArm() {
    tool::start_joint_sound(sound1.get());
    loaderBar = true;
}

// Recentring the slider as well as dropping the flag means that the next press begins from rest,
// not from the old deflection.
void LoaderTruckToolInput::ReleaseButton() {
    tool::recentre(world(), "LoaderArm");
    loaderBar = false;
    tool::stop_joint_sound(sound1.get());
}

// Plow --------------------------------------------------------------------------------

void PlowTruckToolInput::describe(Describe<PlowTruckToolInput>& d) {
    d.static_field("PlowHead", &PlowTruckToolInput::PlowHead)
        .field("sound1", &PlowTruckToolInput::sound1)
        .method("RotateArm", &PlowTruckToolInput::RotateArm)
        .method("ReleaseButton", &PlowTruckToolInput::ReleaseButton);
}

// Same reset as the loader's, for a separate static flag, so starting one machine's input doesn't
// disturb the other's.
void PlowTruckToolInput::on_start() {
    PlowHead = false;
}

void PlowTruckToolInput::RotateArm() {
    tool::start_joint_sound(sound1.get());
    PlowHead = true;
}

// "PlowHead" here is the slider's name; the flag of the same name is a separate thing, and both
// have to be reset.
void PlowTruckToolInput::ReleaseButton() {
    tool::recentre(world(), "PlowHead");
    PlowHead = false;
    tool::stop_joint_sound(sound1.get());
}

}  // namespace bw
