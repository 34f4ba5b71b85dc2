// The press-and-hold handlers of the machines' tool sliders. Each class is bound to the
// sliders of one control set: a press operation raises the process-wide flag of its joint
// (and, for the excavator and the crane, keeps the slider's signed deflection in `speed`),
// a release operation puts the set's sliders back to rest, lowers every flag of the class
// and stops the machine-joint sound. They move nothing: the joint drivers read the flags
// every frame and the sliders for the direction.
//
// Sliders by name: excavator "ExcavatorUpperRoate", "ExcavatorDipper", "ExcavatorBoom",
// "ExcavatorTool"; crane "CraneUpperRoate", "CraneDipper", "CraneBoom"; dumper "DumperBack",
// "DumperBar"; loader "LoaderArm"; plow "PlowHead".
//
// Binding: press to the slider's onPointerDown (and, where `speed` must follow the drag, to
// onValueChanged as well), release to its onPointerUp. The flags are static: they keep their
// values across scene loads and are cleared when a handler of the class starts.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class SoundManager;

/// Excavator: swing, dipper, boom and bucket.
class ExcavatorWorkingToolsInput : public Component {
public:
    static inline bool rotatecrane = false;
    static inline bool rotateup = false;
    static inline bool craneextend = false;
    static inline bool CraneToolflag = false;
    /// Deflection of the slider pressed last, -1..1; the swing rate follows it.
    static inline float speed = 0;

    Ref<SoundManager> sound1;

    void RoateCrane();
    void RotateUp();
    void CraneExtend();
    void CraneTool();
    void ReleaseRotateButton();
    /// Changes nothing (a diagnostic line).
    void RotateOnPressButton();

    static void describe(Describe<ExcavatorWorkingToolsInput>& d);

protected:
    void on_start() override;
};

/// Tower crane and mobile crane: swing, jib (or hoist) and telescopic section (or trolley).
class CraneWrokingToolInput : public Component {
public:
    static inline bool rotatecraneflag = false;
    static inline bool rotateupflag = false;
    static inline bool craneextendflag = false;
    /// Written like the excavator's; nothing reads it.
    static inline float speed = 0;

    Ref<SoundManager> sound1;

    void RoateCrane();
    void RotateUp();
    void CraneExtend();
    /// The crane has no tool control: nothing happens.
    void CraneTool();
    /// Recentres "CraneUpperRoate" and, except in the tower-crane levels 2, 3, 5 and 6,
    /// "CraneDipper" and "CraneBoom"; clears every flag; stops the joint sound.
    void ReleaseRotateButton();
    void RotateOnPressButton();

    static void describe(Describe<CraneWrokingToolInput>& d);

protected:
    void on_start() override;
};

/// Dumper: tipping body and tailgate bar.
class DumperWorkingToolInput : public Component {
public:
    static inline bool DumperBackBodyFlag = false;
    static inline bool DumperBackBarFlag = false;

    Ref<SoundManager> sound1;

    void DumperBody();
    void DumperBack();
    void ReleaseButton();

    static void describe(Describe<DumperWorkingToolInput>& d);
};

/// Loader: arm.
class LoaderTruckToolInput : public Component {
public:
    static inline bool loaderBar = false;

    Ref<SoundManager> sound1;

    void RotateArm();
    void ReleaseButton();

    static void describe(Describe<LoaderTruckToolInput>& d);

protected:
    void on_start() override;
};

/// Plow truck: plow head.
class PlowTruckToolInput : public Component {
public:
    static inline bool PlowHead = false;

    Ref<SoundManager> sound1;

    void RotateArm();
    void ReleaseButton();

    static void describe(Describe<PlowTruckToolInput>& d);

protected:
    void on_start() override;
};

}  // namespace bw
