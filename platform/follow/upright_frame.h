// UprightFrame: keeps its object turned as its parent is about the vertical only (its
// heading), never pitched or rolled. The camera anchors of a machine sit under one, so a
// follow camera stays behind and above the machine and upright even when the machine
// tips over or lies on its roof.
//
// Each update (after the physics of the frame has moved the parent, before the cameras'
// late steps) its world rotation becomes the yaw of the parent's heading on the ground
// plane; a parent that points straight up or down keeps the last heading.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class UprightFrame : public Component {
public:
    static void describe(Describe<UprightFrame>&) {}

    /// Yaw in degrees of a rotation's heading on the ground plane; `fallback` when its forward
    /// axis is (nearly) vertical.
    static float heading_yaw(const Quat& rotation, float fallback);

protected:
    void on_enable() override { update(); }
    void update() override;

private:
    float yaw_ = 0;
};

}  // namespace bw
