/*
 * Counts plowed ice pieces through trigger entries and compares the count with the size of the ice
 * field each frame. When they match, update sets plowingdone, and that flag is what lets a later
 * entry into a "park" volume hand the player to the next vehicle. The snow spray is decided again
 * every frame from the wheel speed and the same count.
 */
#include "machines/plow_truck_working.h"

#include "gameplay/game_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/wheel_collider.h"
#include "platform/store/prefs.h"
#include "progress/persistent_keys.h"
#include "vehicles/car_controller.h"

namespace bw {

namespace {

// A missing group or one without children is passed over silently, so a scene may leave markers
// out.
void show_first_child(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get())
        if (Transform* c = g->transform().child(0)) c->game_object().set_active(on);
}

}  // namespace

void plowTruckWorking::describe(Describe<plowTruckWorking>& d) {
    d.field("plowice", &plowTruckWorking::plowice)
        .field("done", &plowTruckWorking::done)
        .field("vehicle", &plowTruckWorking::vehicle)
        .field("plowparking", &plowTruckWorking::plowparking)
        .field("dumperparking", &plowTruckWorking::dumperparking)
        .field("Mainparking", &plowTruckWorking::Mainparking)
        .field("plowpartciles", &plowTruckWorking::plowpartciles)
        .field("carscript", &plowTruckWorking::carscript)
        .field("icedheri1", &plowTruckWorking::icedheri1)
        .field("icedheri2", &plowTruckWorking::icedheri2)
        .field("plowingdone", &plowTruckWorking::plowingdone)
        .field("counter", &plowTruckWorking::counter);
}

void plowTruckWorking::on_start() {
    plowparking = Ref<GameObject>(world().find("plowingparking"));
    dumperparking = Ref<GameObject>(world().find("dumperparking"));
    Mainparking = Ref<GameObject>(world().find("MainParking"));
}

void plowTruckWorking::on_trigger_enter(Collider& other) {
    GameObject& o = other.game_object();
    if (o.compare_tag("park")) {
        // The volume is hidden on any entry, even before plowing is done; only the hand-over below
        // waits for plowingdone.
        o.set_active(false);
        if (!plowingdone) return;
        game_object().set_tag("Untagged");
        const int level = Prefs::of(engine()).get_int(keys::kLevelNo, 0);
        // Level 4 gives "loader" and the MainParking marker; level 5, or no stored level (read as
        // 0), gives "Dumper" and the dumperparking marker.
        const bool to_loader = level == 4 || level == 8;
        if (VehicleManager* v = vehicle.get()) v->GetVehicle(to_loader ? "loader" : "Dumper");
        show_first_child(to_loader ? Mainparking : dumperparking, true);
    } else if (o.compare_tag("plowice")) {
        if (counter == 0 || counter == 1) set_active(plowpartciles, true);
        show_first_child(Mainparking, false);
        o.set_active(false);
        ++counter;
    }
}

// Any missing link from the car to its first wheel's collider gives 0, which keeps the spray off.
// The sign of rpm is kept, so a negative value also counts as not turning.
float plowTruckWorking::first_wheel_rpm() const {
    const CarController* car = carscript.get();
    GameObject* wheels = car ? car->wheels.get() : nullptr;
    Transform* first = wheels ? wheels->transform().child(0) : nullptr;
    const WheelCollider* w = first ? first->game_object().get_component<WheelCollider>() : nullptr;
    return w ? w->rpm : 0.0f;
}

void plowTruckWorking::update() {
    // Pieces are hidden rather than destroyed, so they remain children and the total stays fixed
    // while counter climbs: a field of 12 finishes at the twelfth piece. The test is for equality,
    // so each child must be counted exactly once. A field with no children finishes on the first
    // update. The done flag makes this block run once.
    if (plowice && plowice->transform().child_count() == counter && !done) {
        show_first_child(plowparking, true);
        plowingdone = true;
        set_active(icedheri1, true);
        set_active(icedheri2, true);
        done = true;
    }
    set_active(plowpartciles, first_wheel_rpm() > 0.5f && counter >= 1);
}

}  // namespace bw
