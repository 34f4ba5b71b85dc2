// VehicleReset: puts the player's machine (the object tagged "Maincar") back on its wheels,
// on its route, when it is stuck: a car on its roof, a truck on its side. Bound to the RESET
// button of the driving controls; the key `key` (R) does the same.
//
// The route is the line from where the machine started (where it stood when it became the
// player's machine) to the target of its guidance arrow (a LookAt under it). The machine is
// put on the nearest point of that line, upright, facing along it toward the target, at its
// starting height above the ground there (plus `lift`, so it drops onto its wheels), with
// no speed left. Without an arrow target it is put upright where it is, facing its heading.
// Nothing else changes: the level's steps, its triggers and the progress stay as they are.
#pragma once

#include <string>

#include "platform/core/describe.h"

namespace bw {

class Rigidbody;

class VehicleReset : public Component {
public:
    std::string key = "r";
    float lift = 0.3f;  ///< metres above the resting height

    /// Puts the machine back upright on its route (nothing without one).
    void ResetVehicle();

    static void describe(Describe<VehicleReset>& d);

protected:
    void update() override;

private:
    void track();
    /// Height of the ground under (x, z) below `from_y`, the machine's own shapes left out.
    bool ground_under(Vec3 at, const Rigidbody* own, float* y) const;

    Ref<GameObject> machine_;
    Vec3 start_;
    float rest_height_ = 0;  // the machine's origin above the ground where it started
};

}  // namespace bw
