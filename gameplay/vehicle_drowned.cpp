/*
 * The first collision with anything latches a flag and starts the failure coroutine, which awaits
 * the screen effect before showing the dialog and silencing the gameplay sound.
 */
#include "gameplay/vehicle_drowned.h"

#include "tasks/level_ending.h"

namespace bw {

void VehicleDrowned::describe(Describe<VehicleDrowned>& d) {
    d.field("once", &VehicleDrowned::once)
        .field("levelFailDialog", &VehicleDrowned::levelFailDialog)
        .field("gameplaySound", &VehicleDrowned::gameplaySound)
        .method("fail", &VehicleDrowned::fail);
}

void VehicleDrowned::on_start() {
    once = false;
}

void VehicleDrowned::on_collision_enter(const Collision&) {
    if (once) return;
    // Set before the sequence starts, so contacts that arrive during the darkening cannot start
    // another.
    once = true;
    start(fail());
}

Sequence VehicleDrowned::fail() {
    co_await darken_and_clear(engine());
    set_active(levelFailDialog, true);
    set_active(gameplaySound, false);
}

}  // namespace bw
