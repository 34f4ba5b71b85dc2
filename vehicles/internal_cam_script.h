// InternalCamScript: the interior camera's component. It has no working behaviour: at
// start it sets camNum to 1 and finds the gameplay sound manager on "Game play Sound";
// every frame it notes the player's machine (or a "Trucks" object) in temp.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class SoundManager;

class InternalCamScript : public Component {
public:
    static inline int camNum = 0;
    Ref<SoundManager> sound;
    Ref<GameObject> temp;

    void IntercamEn() {}
    static void describe(Describe<InternalCamScript>& d);

protected:
    void on_start() override;
    void update() override;
};

}  // namespace bw
