// MixerDrum: the mixer truck's drum, turning about its own axis (local Y, the axis of the
// cylinder) at `speed` degrees per second, and at `fillSpeed` while `filling` (the filling
// effect at the plant) is shown.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class MixerDrum : public Component {
public:
    float speed = 20;
    float fillSpeed = 180;
    Ref<GameObject> filling;

    static void describe(Describe<MixerDrum>& d);

protected:
    void update() override;
};

}  // namespace bw
