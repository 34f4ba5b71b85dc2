// LoadingControlScript: a self-contained button set that works the arm and scoop of the
// machine it sits on, every physics step. The arm is the machine's child 3, then 0; the
// scoop its child 1, then 0, then 0.
//
// Arm: while doArmRotateUp is set and its x angle (0..360) is above 295 it turns -0.1 degree
// a physics step about its own x axis; while doArmRotateDown is set and the angle is below
// 358, +0.1 degree (per step, not scaled by time). Scoop: only while doScoopRotateDown is
// set, at 20 degrees a second, direction from slider "CraneUpperRoate": above rest -20/s
// while its angle is below 85 or above 330, below rest +20/s while below 83 or at least 328.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class SoundManager;

class LoadingControlScript : public Component {
public:
    bool doArmRotateUp = false;
    bool doArmRotateDown = false;
    bool doScoopRotateUp = false;
    bool doScoopRotateDown = false;
    Ref<SoundManager> sound1;

    void DoArmRotateUp() { doArmRotateUp = true; }
    void ReleaseArmRotateUp() { doArmRotateUp = false; }
    void DoArmRotateDown() { doArmRotateDown = true; }
    void ReleaseArmRotateDown() { doArmRotateDown = false; }
    void DoScoopRotateUp() { doScoopRotateUp = true; }
    /// Clears doScoopRotateUp, recentres "CraneUpperRoate", stops the joint sound.
    void ReleaseScoopRotateUp();
    /// Sets doScoopRotateDown and starts the joint sound.
    void DoScoopRotateDown();
    void ReleaseScoopRotateDown() { doScoopRotateDown = false; }

    static void describe(Describe<LoadingControlScript>& d);

protected:
    void fixed_update() override;

private:
    Transform* arm() const;
    Transform* scoop() const;
};

}  // namespace bw
