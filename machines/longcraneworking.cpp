/*
 * Moves a crane's three joints each frame from shared state: the static flags of
 * CraneWrokingToolInput say which joints may move, and the named sliders, read afresh here, give
 * the direction. Because the flags are static, the tag checks at the top of update are what keep a
 * crane that the player isn't operating still. Several flags can be up at once, and then their
 * joints move in the same frame.
 */
#include "machines/longcraneworking.h"

#include "gameplay/gameconstant.h"
#include "gameplay/sound_manager.h"
#include "machines/joint_drive.h"
#include "machines/tool_input.h"
#include "machines/tool_slider.h"

namespace bw {

void Longcraneworking::describe(Describe<Longcraneworking>& d) {
    d.field("CraneUperPart", &Longcraneworking::CraneUperPart)
        .field("CraneUperBar", &Longcraneworking::CraneUperBar)
        .field("craneextendedbaar", &Longcraneworking::craneextendedbaar)
        .field("sound1", &Longcraneworking::sound1)
        .field("CraneController", &Longcraneworking::CraneController);
}

namespace {
// The two limits are quaternion x components, not degrees. For a turn purely about x that
// component is sin(angle / 2), so they stand for about -32 and -1.1 degrees.
constexpr tool::RotationJoint kJib{Vec3::right(), tool::QuatComponent::x, -10, -0.2754253, 10,
                                   -0.009537593};
constexpr double kTelescopeOut = 12.48;
constexpr double kTelescopeIn = 9.646837;
}  // namespace

void Longcraneworking::update() {
    const int level = Gameconstant::selectedlevel;
    if (level == 2 || level == 3 || level == 5 || level == 6) {
        // An unset CraneUperPart counts as not operated, so the control set is hidden and no joint
        // is touched.
        if (!CraneUperPart || !CraneUperPart->game_object().compare_tag("Maincar")) {
            set_active(CraneController, false);
            return;
        }
    } else {
        if (!tool::operated(CraneUperPart)) return;
        set_active(CraneController, true);
    }
    const float dt = time().delta();
    World& w = world();
    if (CraneWrokingToolInput::rotatecraneflag && CraneUperPart) {
        const float v = tool::slider_value(w, "CraneUpperRoate");
        if (v > tool::kRest)
            CraneUperPart->rotate_about(Vec3::up(), 10 * dt);
        else if (v < tool::kRest)
            CraneUperPart->rotate_about(Vec3::up(), -10 * dt);
    }
    if (CraneWrokingToolInput::rotateupflag && CraneUperBar)
        tool::drive(*CraneUperBar, kJib, tool::slider_value(w, "CraneDipper"), dt);
    if (CraneWrokingToolInput::craneextendflag && craneextendedbaar) {
        Transform& t = *craneextendedbaar;
        t.set_local_euler_angles({0, 359.82f, 0});
        const float v = tool::slider_value(w, "CraneBoom");
        Vec3 p = t.local_position();
        // The test comes before the move, so z can pass a limit by up to one frame's dt: 12.47
        // with dt 0.02 becomes 12.49, after which only inward motion is accepted.
        if (v > tool::kRest && p.z <= kTelescopeOut)
            p.z += dt;
        else if (v < tool::kRest && p.z >= kTelescopeIn)
            p.z -= dt;
        t.set_local_position(p);
    }
}

}  // namespace bw
