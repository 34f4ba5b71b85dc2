// Longcraneworking: the tool driver of the tower crane and the mobile crane. Every frame it
// moves the joints whose flags are raised (CraneWrokingToolInput):
//
//   swing      CraneUperPart      about y, "CraneUpperRoate": +10/s above rest, -10/s below,
//                                 no limit
//   jib        CraneUperBar       about x, "CraneDipper": -10/s while q.x >= -0.2754253,
//                                 +10/s while q.x <= -0.009537593
//   telescope  craneextendedbaar  along its local z, "CraneBoom": +1 unit/s while z <= 12.48,
//                                 -1 unit/s while z >= 9.646837; while the flag is raised its
//                                 local rotation is held at (0, 359.82, 0)
//
// Tower-crane levels (2, 3, 5, 6): the crane works while CraneUperPart itself is tagged
// "Maincar"; otherwise the control set is hidden (it is never shown here: the level set-up
// shows it). Other levels: the crane works while the parent of CraneUperPart is tagged
// "Maincar", and then the control set is shown; otherwise the set is left alone.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class SoundManager;

class Longcraneworking : public Component {
public:
    Ref<Transform> CraneUperPart, CraneUperBar, craneextendedbaar;
    Ref<SoundManager> sound1;
    Ref<GameObject> CraneController;

    static void describe(Describe<Longcraneworking>& d);

protected:
    void update() override;

private:
    [[maybe_unused]] bool rotatecrane = false, rotateup = false, craneextend = false;
};

}  // namespace bw
