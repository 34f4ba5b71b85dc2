/*
 * Carries ice from its spot to a drop marker by swapping models. Collision events pick the ice up,
 * trigger events set it down, and mainparked and icepicked keep the steps in order: park, pick up,
 * drop. The drop itself only raises counter; update notices that on its next call, shows the
 * loader's marker, sets loadingdone and reports the level.
 */
#include "machines/loader_truckworking.h"

#include "gameplay/game_complete_script.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

namespace bw {

namespace {

void show_first_child(const Ref<GameObject>& o) {
    if (GameObject* g = o.get())
        if (Transform* c = g->transform().child(0)) c->game_object().set_active(true);
}

}  // namespace

void loaderTruckworking::describe(Describe<loaderTruckworking>& d) {
    d.field("mainparked", &loaderTruckworking::mainparked)
        .field("icepicked", &loaderTruckworking::icepicked)
        .field("mainparking", &loaderTruckworking::mainparking)
        .field("loaderparking", &loaderTruckworking::loaderparking)
        .field("parkedice1parking", &loaderTruckworking::parkedice1parking)
        .field("loaderice", &loaderTruckworking::loaderice)
        .field("parkedice1", &loaderTruckworking::parkedice1)
        .field("loadingdone", &loaderTruckworking::loadingdone)
        .field("counter", &loaderTruckworking::counter)
        .field("done", &loaderTruckworking::done)
        .field("gamecond", &loaderTruckworking::gamecond)
        .field("parkedice2parking", &loaderTruckworking::parkedice2parking)
        .field("parkedice2", &loaderTruckworking::parkedice2);
}

void loaderTruckworking::on_start() {
    mainparking = Ref<GameObject>(world().find("MainParking"));
    loaderparking = Ref<GameObject>(world().find("loaderparking"));
    parkedice1parking = Ref<GameObject>(world().find("iceloaderdrop1parking"));
    parkedice2parking = Ref<GameObject>(world().find("iceloaderdrop2parking"));
}

void loaderTruckworking::on_collision_enter(const Collision& collision) {
    GameObject* other = collision.game_object;
    if (!other) return;
    if (other->compare_tag("park")) mainparked = true;
    // Ice touched before parking, or while a load is carried, is left alone.
    if (other->compare_tag("iceforloader") && mainparked && !icepicked) {
        other->set_active(false);
        set_active(loaderice, true);
        icepicked = true;
        show_first_child(parkedice1parking);
    }
}

void loaderTruckworking::on_trigger_enter(Collider& other) {
    GameObject& o = other.game_object();
    if (!o.compare_tag("park")) return;
    mainparked = true;
    set_active(mainparking, false);
    o.set_active(false);
    // On the first drop loadingdone is still false, because update sets it afterwards; this report
    // comes with a later park entry.
    if (loadingdone)
        if (GameCompleteScript* g = gamecond.get()) g->LevelComp();
    // An empty bucket ends the entry here, as on the first parking.
    if (!icepicked) return;
    set_active(parkedice1parking, false);
    // The parked model takes over the pose of the ice in the bucket, so the swap shows no jump.
    if (GameObject* down = parkedice1.get()) {
        down->set_active(true);
        if (GameObject* in_bucket = loaderice.get()) {
            down->transform().set_position(in_bucket->transform().position());
            down->transform().set_rotation(in_bucket->transform().rotation());
        }
    }
    set_active(loaderice, false);
    // Cleared so that the next marker entry does not drop the same load again.
    icepicked = false;
    ++counter;
}

void loaderTruckworking::update() {
    // The drop takes counter from 0 to 1, which lets one call through; done then keeps the block
    // shut even if counter grows to 2.
    if (counter < 1 || done) return;
    done = true;
    show_first_child(loaderparking);
    loadingdone = true;
    if (GameCompleteScript* g = gamecond.get()) g->LevelComp();
}

}  // namespace bw
