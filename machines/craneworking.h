// craneworking: the excavator's tool driver. Every frame, while the excavator is operated
// (the parent of CraneUperPart tagged "Maincar"), it shows the control set and moves the
// joints whose flags are raised (ExcavatorWorkingToolsInput):
//
//   swing   CraneUperPart      about y, speed x maxspeed (30) deg/s, no slider test, no limit
//   boom    CraneUperBar       about x, "ExcavatorDipper": -15/s while q.x >= -0.1003226,
//                              +15/s while q.x <= 0.1
//   arm     craneextendedbaar  about x, "ExcavatorBoom": -15/s while q.x >= -0.4754253,
//                              +15/s while q.x <= -0.009537593
//   bucket  craneTool          about x, "ExcavatorTool": -20/s while q.x >= -0.3603112,
//                              +20/s while q.x <= 0.9
//
// When it is not operated it hides the control set unless one of the scene's other
// excavator-type machines (scoop, driller, cutter) is the "Maincar". Every frame, operated
// or not, ScoopNow tells whether the bucket is tipped into its release pose (q.x of
// craneTool, rounded to two places, at most -0.2). With several excavator-type machines in
// a scene only the scoop excavator's driver (the one whose machine is `scoopexcavate`, or
// any driver when that is not set) writes it, so the other machines' tools cannot hide the
// scoop's pose.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class craneworking : public Component {
public:
    Ref<Transform> CraneUperPart, CraneUperBar, craneextendedbaar, craneTool;
    Ref<GameObject> ExcavaotController;
    Ref<GameObject> scoopexcavate, drillerexcavate, cutterexcavate;
    /// The bucket is tipped into its release pose (the scoop may clear it between frames).
    static inline bool ScoopNow = false;

    static void describe(Describe<craneworking>& d);

protected:
    void on_start() override;
    void update() override;

private:
    bool publishes_scoop_pose() const;
    float maxspeed = 30;
    [[maybe_unused]] float currentspeed = 0;
};

}  // namespace bw
