// CraneHookLine: a crane's hook (or hanging tool) on its cable. It sits on the object the
// cable hangs from (the trolley's sheave, the boom's tip) and, every late step, keeps
// itself plumb (turned about the vertical only, with its parent's heading), hangs `load`
// at the cable's length straight below and stretches `cable` (a 1 m tall mesh) between.
//
// Without a hoist the cable is `longest` long. With one, its length follows the hoist
// joint's turn about its own x axis (what the crane's driver turns): `shortest` at
// `upAngle` degrees, `longest` at `downAngle`, in proportion between.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class CraneHookLine : public Component {
public:
    Ref<Transform> hoist;
    Ref<Transform> load;
    Ref<Transform> cable;
    float upAngle = -32;
    float downAngle = -1.1f;
    float shortest = 2;
    float longest = 10;

    static void describe(Describe<CraneHookLine>& d);

    /// The cable's length for the hoist's present turn, metres.
    float length() const;

protected:
    void late_update() override;
};

}  // namespace bw
