// hookworking: the tow crane's hook. Every frame a ray of unlimited length goes from the
// hook along its forward axis: a "damagecar" it meets is taken (the matching model shows on
// the hook, the car itself is hidden under the hook), and with a car on the hook a "park"
// marker it meets takes the delivery: the parked model shows where the hanging one was and
// the level is reported complete. Driving into a "park" volume first reveals the cars'
// parking markers; after both cars the crane's return marker shows.
//
// Objects found by name at start: "damagecar1parking", "damagecar2parking",
// "craneparking" (their first children are the markers), "MainParking".
#pragma once

#include "platform/core/describe.h"

namespace bw {

class GameCompleteScript;

class hookworking : public Component {
public:
    Ref<GameObject> hook;  ///< the ray starts at its position, along its forward axis
    bool damagecarpicked = false;
    Ref<GameObject> cardamage1parking, cardamage2parking, cranepaking;
    Ref<GameObject> hookcar1, hookcar2;  ///< hanging models, named as the cars they stand for
    Ref<GameObject> damagecar1park, damagecar2park;  ///< parked models
    Ref<GameCompleteScript> gamecond;
    bool doneflag = false, done = false, done1 = false;
    int carcount = 0;
    float distance = 1;                                   ///< scales the ray's direction only
    Ref<GameObject> Mainparking, damagecar1, damagecar2;  // not read

    static void describe(Describe<hookworking>& d);

    void on_trigger_enter(Collider& other) override;

protected:
    void on_start() override;
    void update() override;

private:
    void take(GameObject& car);
    void deliver(GameObject& marker);
};

}  // namespace bw
