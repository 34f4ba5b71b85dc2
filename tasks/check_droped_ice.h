// CheckDropedIce: on the dumper. Every piece tagged "DropedIce" or "dropstone" that hits it
// is counted once (and untagged). When the dumper enters a "park" marker the level is
// complete if the scoop excavator has parked (`ExcavatorParked` of `scoopparkingcheck`);
// otherwise the dumper's marker (child 0 of "dumperparking") goes, the start marker (child
// 0 of "MainParking") shows, the dumper is untagged and the player is handed over to
// "Scoopexcavator".
//
// Objects found by name at start: "dumperparking", "dumperparking2", "MainParking".
#pragma once

#include "platform/core/describe.h"

namespace bw {

class GameCompleteScript;
class ScoopWorking;
class VehicleManager;

class CheckDropedIce : public Component {
public:
    int counter = 0;  ///< pieces received; decides nothing
    Ref<GameObject> dumperparking1, dumperparking2, mainparking;
    Ref<VehicleManager> vehicle;
    Ref<ScoopWorking> scoopparkingcheck;
    Ref<GameCompleteScript> gamecond;

    static void describe(Describe<CheckDropedIce>& d);

    void on_trigger_enter(Collider& other) override;
    void on_collision_enter(const Collision& collision) override;

protected:
    void on_start() override;
};

}  // namespace bw
