/*
 * Turns the raised press flags into joint rotation, frame by frame, for the dumper, loader and
 * plow trucks. Each update first lets take_control decide and show the controls, then passes each
 * joint's flag, slider name and range to step. That order matters: sliders are looked up among
 * active objects, so the set must be visible before its sliders are read.
 */
#include "machines/truck_tool_working.h"

#include "machines/joint_drive.h"
#include "machines/tool_input.h"
#include "machines/tool_slider.h"

namespace bw {

namespace {
// Limits are raw quaternion components, the sine of half the angle: for a turn about x alone,
// -0.4754253 is about -56.8 degrees and -0.0095 about -1.1.
constexpr tool::RotationJoint kDumperBody{
    Vec3::right(), tool::QuatComponent::x, -10, -0.4754253, 10, -0.009537593};
constexpr tool::RotationJoint kDumperBar{Vec3::right(), tool::QuatComponent::x, -10, -0.6754253, 10,
                                         -0.01};
constexpr tool::RotationJoint kLoaderArm{Vec3::right(), tool::QuatComponent::x, -10, -0.505, 10,
                                         -0.009537593};
// The one range symmetric about zero: roughly 35.6 degrees to either side.
constexpr tool::RotationJoint kPlowHead{Vec3::up(), tool::QuatComponent::y, -10, -0.3054253, 10,
                                        0.3054253};

/// Shows the control set while the machine is operated and hides it otherwise.
bool take_control(const Ref<Transform>& first_joint, const Ref<GameObject>& controls) {
    const bool on = tool::operated(first_joint);
    set_active(controls, on);
    return on;
}

// An unset joint is skipped. A missing slider reads as 0.5, the rest value, so the joint stays
// still even with its flag raised.
void step(World& w, bool flag, const Ref<Transform>& joint, const char* slider,
          const tool::RotationJoint& range, float dt) {
    if (flag && joint) tool::drive(*joint, range, tool::slider_value(w, slider), dt);
}
}  // namespace

void DumperTruckWorking::describe(Describe<DumperTruckWorking>& d) {
    d.field("DumperBackBody", &DumperTruckWorking::DumperBackBody)
        .field("DumperBackBar", &DumperTruckWorking::DumperBackBar)
        .field("DumperController", &DumperTruckWorking::DumperController);
}

void DumperTruckWorking::update() {
    // Leaving here keeps a flag that is still raised from moving a truck nobody operates. Only the
    // body joint decides this, for the bar as well.
    if (!take_control(DumperBackBody, DumperController)) return;
    const float dt = time().delta();
    step(world(), DumperWorkingToolInput::DumperBackBodyFlag, DumperBackBody, "DumperBack",
         kDumperBody, dt);
    step(world(), DumperWorkingToolInput::DumperBackBarFlag, DumperBackBar, "DumperBar", kDumperBar,
         dt);
}

void LoaderTruckToolWorking::describe(Describe<LoaderTruckToolWorking>& d) {
    d.field("LoaderArm", &LoaderTruckToolWorking::LoaderArm)
        .field("loaderArmController", &LoaderTruckToolWorking::loaderArmController);
}

void LoaderTruckToolWorking::update() {
    if (!take_control(LoaderArm, loaderArmController)) return;
    step(world(), LoaderTruckToolInput::loaderBar, LoaderArm, "LoaderArm", kLoaderArm,
         time().delta());
}

void PlowTruckToolWorking::describe(Describe<PlowTruckToolWorking>& d) {
    d.field("Plow", &PlowTruckToolWorking::Plow)
        .field("plowController", &PlowTruckToolWorking::plowController);
}

void PlowTruckToolWorking::update() {
    if (!take_control(Plow, plowController)) return;
    step(world(), PlowTruckToolInput::PlowHead, Plow, "PlowHead", kPlowHead, time().delta());
}

}  // namespace bw
