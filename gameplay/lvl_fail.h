// lvl_fail: a trigger volume (the river, a gap, a forbidden area) that fails the level when
// the player's machine (tagged "Maincar") enters it: the screen darkens for 2 s and clears
// again over the failure dialog, the gameplay sound goes off and interstitial 6 shows. It
// has no state: every entry starts its own sequence.
//
// Fields: dialog_fail (the failure dialog), sound_GP (the gameplay sound object).
#pragma once

#include "platform/core/describe.h"

namespace bw {

class lvl_fail : public Component {
public:
    Ref<GameObject> dialog_fail;
    Ref<GameObject> sound_GP;

    /// The failure sequence.
    Sequence fail();

    static void describe(Describe<lvl_fail>& d);

    void on_trigger_enter(Collider& other) override;
};

}  // namespace bw
