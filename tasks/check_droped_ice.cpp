/*
 * Tallies loose pieces that strike this object and, at a parking marker, either finishes the level
 * or passes the player to another machine. Tags hold the state: a piece loses its tag once
 * counted.
 */
#include "tasks/check_droped_ice.h"

#include "gameplay/game_complete_script.h"
#include "gameplay/game_controller.h"
#include "machines/scoop_working.h"
#include "machines/site_markers.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

namespace bw {

void CheckDropedIce::describe(Describe<CheckDropedIce>& d) {
    d.field("counter", &CheckDropedIce::counter)
        .field("dumperparking1", &CheckDropedIce::dumperparking1)
        .field("dumperparking2", &CheckDropedIce::dumperparking2)
        .field("mainparking", &CheckDropedIce::mainparking)
        .field("vehicle", &CheckDropedIce::vehicle)
        .field("scoopparkingcheck", &CheckDropedIce::scoopparkingcheck)
        .field("gamecond", &CheckDropedIce::gamecond);
}

void CheckDropedIce::on_start() {
    // These lookups replace whatever the scene had assigned to the three fields.
    dumperparking1 = site::find_named(*this, "dumperparking");
    dumperparking2 = site::find_named(*this, "dumperparking2");
    mainparking = site::find_named(*this, "MainParking");
}

void CheckDropedIce::on_collision_enter(const Collision& collision) {
    GameObject* piece = collision.game_object;
    if (!piece || !(piece->compare_tag("DropedIce") || piece->compare_tag("dropstone"))) return;
    ++counter;
    // Without the tag a second bounce fails the test above. checkdropedsurface also looks for
    // "Untagged" before it fails the level.
    piece->set_tag("Untagged");
}

void CheckDropedIce::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag("park")) return;
    const ScoopWorking* scoop = scoopparkingcheck.get();
    // An unassigned scoop counts as not parked, so the handover below runs.
    if (scoop && scoop->ExcavatorParked) {
        if (GameCompleteScript* g = gamecond.get()) g->LevelComp();
        return;
    }
    site::show_marker(dumperparking1, false);
    site::show_marker(mainparking, true);
    game_object().set_tag("Untagged");
    if (VehicleManager* v = vehicle.get()) v->GetVehicle("Scoopexcavator");
}

}  // namespace bw
