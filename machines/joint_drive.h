// The frame step the tool-joint drivers share: whether their machine is the one operated,
// and one limited step of a joint whose flag is raised.
//
// A joint's position is tested on a component of its local rotation quaternion (x or y)
// before the step, so it may pass its bound by at most one frame's step and then stops;
// it is at once free to move back. A slider exactly at rest moves nothing.
#pragma once

#include "platform/core/describe.h"

namespace bw::tool {

/// The machine is operated: the parent of its first joint (the machine's root) carries the
/// tag "Maincar".
bool operated(const Ref<Transform>& first_joint);

/// Which component of the local rotation quaternion a joint's bounds are tested on.
enum class QuatComponent { x, y };

/// A rotation joint of the driver tables: above rest it turns at `high_rate` degrees a
/// second while the tested component is at least `high_limit`; below rest at `low_rate`
/// while it is at most `low_limit`. Bounds are compared in double precision.
struct RotationJoint {
    Vec3 axis;
    QuatComponent tested;
    float high_rate;
    double high_limit;
    float low_rate;
    double low_limit;
};

/// One frame of `joint`, turning within `range`, for the slider value `v`; returns whether
/// it moved.
bool drive(Transform& joint, const RotationJoint& range, float v, float dt);

}  // namespace bw::tool
