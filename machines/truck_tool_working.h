// The tool drivers of the trucks. Every frame each one decides whether its machine is
// operated (the parent of its first joint tagged "Maincar"): if so it shows the machine's
// control set and moves the joints whose flags are raised; if not it hides the set and
// does nothing more.
//
//   DumperTruckWorking      DumperBackBody about x, "DumperBack": -10/s while
//                           q.x >= -0.4754253, +10/s while q.x <= -0.009537593
//                           DumperBackBar about x, "DumperBar": -10/s while
//                           q.x >= -0.6754253, +10/s while q.x <= -0.01
//   LoaderTruckToolWorking  LoaderArm about x, "LoaderArm": -10/s while q.x >= -0.505,
//                           +10/s while q.x <= -0.009537593
//   PlowTruckToolWorking    Plow about y, "PlowHead": -10/s while q.y >= -0.3054253,
//                           +10/s while q.y <= 0.3054253
//
// The flags are those of DumperWorkingToolInput, LoaderTruckToolInput and
// PlowTruckToolInput (tool_input.h).
#pragma once

#include "platform/core/describe.h"

namespace bw {

class DumperTruckWorking : public Component {
public:
    Ref<Transform> DumperBackBody, DumperBackBar;
    Ref<GameObject> DumperController;

    static void describe(Describe<DumperTruckWorking>& d);

protected:
    void update() override;
};

class LoaderTruckToolWorking : public Component {
public:
    Ref<Transform> LoaderArm;
    Ref<GameObject> loaderArmController;

    static void describe(Describe<LoaderTruckToolWorking>& d);

protected:
    void update() override;
};

class PlowTruckToolWorking : public Component {
public:
    Ref<Transform> Plow;
    Ref<GameObject> plowController;

    static void describe(Describe<PlowTruckToolWorking>& d);

protected:
    void update() override;
};

}  // namespace bw
