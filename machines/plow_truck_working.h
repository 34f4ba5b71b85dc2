// plowTruckWorking: the plow truck's ice task. Driving through the pieces of the ice field
// (`plowice`'s children, tag "plowice") hides them; once all are plowed the truck's return
// marker and the ice heaps show, and entering a "park" volume then hands the player over:
// to the loader when "LevelNo" is 4 or 8, to the dumper otherwise. The snow spray shows
// while the truck's first wheel turns faster than 0.5 rpm once plowing has begun.
//
// Objects found by name at start: "plowingparking", "dumperparking", "MainParking" (the
// markers are their first children).
#pragma once

#include "platform/core/describe.h"

namespace bw {

class CarController;
class VehicleManager;

class plowTruckWorking : public Component {
public:
    Ref<GameObject> plowice;  ///< the ice field: its children are the pieces
    bool done = false;
    Ref<VehicleManager> vehicle;
    Ref<GameObject> plowparking, dumperparking, Mainparking;
    Ref<GameObject> plowpartciles;  ///< the snow spray
    Ref<CarController> carscript;
    Ref<GameObject> icedheri1, icedheri2;  ///< ice heaps shown when plowed (optional)
    bool plowingdone = false;
    int counter = 0;

    static void describe(Describe<plowTruckWorking>& d);

    void on_trigger_enter(Collider& other) override;

protected:
    void on_start() override;
    void update() override;

private:
    float first_wheel_rpm() const;
};

}  // namespace bw
