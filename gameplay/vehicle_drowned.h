// VehicleDrowned: on the player's machine or on a hazard (the water). Its first collision
// in a scene starts the failure: the screen darkens for 2 s and clears again over the
// failure dialog, and the gameplay sound goes off. Later collisions do nothing.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class VehicleDrowned : public Component {
public:
    bool once = false;  ///< already triggered
    Ref<GameObject> levelFailDialog;
    Ref<GameObject> gameplaySound;

    Sequence fail();

    static void describe(Describe<VehicleDrowned>& d);

    void on_collision_enter(const Collision& collision) override;

protected:
    void on_start() override;
};

}  // namespace bw
