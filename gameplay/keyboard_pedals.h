// KeyboardPedals: the driving pedals from the keyboard on a desktop. W or Up holds the
// accelerator, S or Down the reverse pedal, Space the brake; each press and release goes to
// the same GameController operations as the on-screen pedals (steering comes from the
// "Horizontal" axis, which the car reads itself).
//
// `pedals` (optional) is the on-screen pedal set: while it is hidden (a task has taken the
// machine's controls away) the keys do nothing, and a key let go meanwhile is released when
// the pedals come back.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class GameController;

class KeyboardPedals : public Component {
public:
    Ref<GameController> controller;
    Ref<GameObject> pedals;

    static void describe(Describe<KeyboardPedals>& d);

protected:
    void update() override;

private:
    bool gas_ = false;
    bool reverse_ = false;
    bool brake_ = false;
};

}  // namespace bw
