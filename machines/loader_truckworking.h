// loaderTruckworking: the loader's ice task. Parking first (touching or entering a "park"),
// the loader takes the ice block it touches (tag "iceforloader") into its bucket and the
// drop marker shows; entering a "park" volume with the ice sets it down there. The frame
// after the first block is down the loader's return marker shows and the level is reported
// complete; entering a "park" volume afterwards reports it again.
//
// Objects found by name at start: "MainParking", "loaderparking", "iceloaderdrop1parking",
// "iceloaderdrop2parking" (the markers are their first children).
#pragma once

#include "platform/core/describe.h"

namespace bw {

class GameCompleteScript;

class loaderTruckworking : public Component {
public:
    bool mainparked = false;
    bool icepicked = false;
    Ref<GameObject> mainparking, loaderparking, parkedice1parking;
    Ref<GameObject> loaderice;   ///< the block shown in the bucket
    Ref<GameObject> parkedice1;  ///< the block shown set down
    bool loadingdone = false;
    int counter = 0;
    bool done = false;
    Ref<GameCompleteScript> gamecond;
    Ref<GameObject> parkedice2parking, parkedice2;  // not used

    static void describe(Describe<loaderTruckworking>& d);

    void on_trigger_enter(Collider& other) override;
    void on_collision_enter(const Collision& collision) override;

protected:
    void on_start() override;
    void update() override;
};

}  // namespace bw
