// Visible wheels that turn without taking part in the physics.
//
// WheelRotation              spins its object about local X at `speed` degrees per second.
// streamRollerTyresMovement  turns the visible tyres (or drums) of `tyre` from the wheel
//                            colliders under `wheels`, child i for wheel i.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class CarController;

class WheelRotation : public Component {
public:
    float speed = 120;
    bool wheelStop = false;
    static void describe(Describe<WheelRotation>& d);

protected:
    void update() override;
};

class streamRollerTyresMovement : public Component {
public:
    Ref<GameObject> wheels;
    Ref<GameObject> tyre;
    Ref<Component> Script;
    float rpmPower = 0;

    void MoveTheTyres();
    static void describe(Describe<streamRollerTyresMovement>& d);

protected:
    void update() override { MoveTheTyres(); }
};

}  // namespace bw
