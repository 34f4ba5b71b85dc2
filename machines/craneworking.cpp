/*
 * Each update turns raised input flags into joint movement while this machine is the operated one,
 * then derives the bucket's release flag from the resulting pose. Swing is applied directly,
 * whereas boom, arm and bucket go through one table that pairs a flag and joint with a slider name
 * and a range. The control set and ScoopNow can concern several drivers at once, so both have
 * rules on who may change them.
 */
#include "machines/craneworking.h"

#include <cmath>

#include "machines/joint_drive.h"
#include "machines/tool_input.h"
#include "machines/tool_slider.h"

namespace bw {

void craneworking::describe(Describe<craneworking>& d) {
    d.field("CraneUperPart", &craneworking::CraneUperPart)
        .field("CraneUperBar", &craneworking::CraneUperBar)
        .field("craneextendedbaar", &craneworking::craneextendedbaar)
        .field("craneTool", &craneworking::craneTool)
        .field("ExcavaotController", &craneworking::ExcavaotController)
        .field("scoopexcavate", &craneworking::scoopexcavate)
        .field("drillerexcavate", &craneworking::drillerexcavate)
        .field("cutterexcavate", &craneworking::cutterexcavate)
        .static_field("ScoopNow", &craneworking::ScoopNow);
}

namespace {
// The limits are quaternion x components, not degrees: for a turn about x alone, -0.1003226 is
// roughly -11.5 degrees.
constexpr tool::RotationJoint kBoom{
    Vec3::right(), tool::QuatComponent::x, -15, -0.1003226, 15, 0.1};
constexpr tool::RotationJoint kArm{Vec3::right(), tool::QuatComponent::x, -15, -0.4754253, 15,
                                   -0.009537593};
constexpr tool::RotationJoint kBucket{
    Vec3::right(), tool::QuatComponent::x, -20, -0.3603112, 20, 0.9};

bool tagged_maincar(const Ref<GameObject>& o) {
    return o && o->compare_tag("Maincar");
}
}  // namespace

bool craneworking::publishes_scoop_pose() const {
    // Every excavator-type machine of a scene has its own driver, and all of them run every
    // frame: the flag is the scoop excavator's bucket, so only its driver writes it.
    if (!scoopexcavate) return true;
    // The machine is identified by the parent of its upper part; a driver without that part or
    // parent never writes the flag once scoopexcavate is set.
    const Transform* upper = CraneUperPart.get();
    const Transform* root = upper ? upper->parent() : nullptr;
    return root && &root->game_object() == scoopexcavate.get();
}

void craneworking::on_start() {
    // The flag is static and outlives the component, so a pose left from an earlier scene has to
    // be cleared.
    ScoopNow = false;
}

void craneworking::update() {
    const float dt = time().delta();
    if (tool::operated(CraneUperPart)) {
        set_active(ExcavaotController, true);
        // A speed of 1 gives 30 degrees a second, so a 0.02 s frame turns it 0.6 degrees; the sign
        // of speed sets the direction.
        if (ExcavatorWorkingToolsInput::rotatecrane)
            CraneUperPart->rotate_about(Vec3::up(),
                                        dt * ExcavatorWorkingToolsInput::speed * maxspeed);
        struct Step {
            bool flag;
            Ref<Transform>& joint;
            const char* slider;
            const tool::RotationJoint& range;
        };
        const Step steps[] = {
            {ExcavatorWorkingToolsInput::rotateup, CraneUperBar, "ExcavatorDipper", kBoom},
            {ExcavatorWorkingToolsInput::craneextend, craneextendedbaar, "ExcavatorBoom", kArm},
            {ExcavatorWorkingToolsInput::CraneToolflag, craneTool, "ExcavatorTool", kBucket},
        };
        for (const Step& s : steps)
            if (s.flag && s.joint)
                tool::drive(*s.joint, s.range, tool::slider_value(world(), s.slider), dt);
    } else if (!tagged_maincar(scoopexcavate) && !tagged_maincar(drillerexcavate) &&
               !tagged_maincar(cutterexcavate)) {
        // Reached only when none of the listed machines is being driven, since hiding the controls
        // otherwise could undo what the active machine's driver has just shown.
        set_active(ExcavaotController, false);
    }
    if (Transform* t = craneTool.get(); t && publishes_scoop_pose()) {
        const float qx = t->local_rotation().x;
        // Rounding widens the threshold a little: -0.196 becomes -0.20 and counts as release,
        // -0.194 becomes -0.19 and does not.
        ScoopNow = std::round(qx * 100.0f) / 100.0f <= -0.2f;
    }
}

}  // namespace bw
