/*
 * Tows two damaged cars by swapping models rather than by joints or forces. Each frame update
 * casts the ray and passes a hit either to take, when the hook is empty, or to deliver, when it is
 * loaded; damagecarpicked is the switch between them. Deliveries raise carcount, and at 2 update
 * shows the crane's marker and sets doneflag, which on_trigger_enter needs before it reports the
 * return.
 */
#include "machines/hookworking.h"

#include "gameplay/game_complete_script.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

namespace bw {

namespace {

Ref<GameObject> found(World& world, const char* name) {
    return Ref<GameObject>(world.find(name));
}

// Switches only the child; the object itself stays as it is. A missing object or child is skipped.
void show_first_child(const Ref<GameObject>& o, bool on = true) {
    if (GameObject* g = o.get())
        if (Transform* c = g->transform().child(0)) c->game_object().set_active(on);
}

bool shown(const Ref<GameObject>& o) {
    return o && o->active_self();
}

}  // namespace

void hookworking::describe(Describe<hookworking>& d) {
    d.field("hook", &hookworking::hook)
        .field("damagecarpicked", &hookworking::damagecarpicked)
        .field("cardamage1parking", &hookworking::cardamage1parking)
        .field("cardamage2parking", &hookworking::cardamage2parking)
        .field("cranepaking", &hookworking::cranepaking)
        .field("hookcar1", &hookworking::hookcar1)
        .field("hookcar2", &hookworking::hookcar2)
        .field("damagecar1park", &hookworking::damagecar1park)
        .field("damagecar2park", &hookworking::damagecar2park)
        .field("gamecond", &hookworking::gamecond)
        .field("doneflag", &hookworking::doneflag)
        .field("done", &hookworking::done)
        .field("done1", &hookworking::done1)
        .field("carcount", &hookworking::carcount)
        .field("distance", &hookworking::distance)
        .field("Mainparking", &hookworking::Mainparking)
        .field("damagecar1", &hookworking::damagecar1)
        .field("damagecar2", &hookworking::damagecar2);
}

void hookworking::on_start() {
    cardamage1parking = found(world(), "damagecar1parking");
    cardamage2parking = found(world(), "damagecar2parking");
    cranepaking = found(world(), "craneparking");
    Mainparking = found(world(), "MainParking");
}

void hookworking::update() {
    // doneflag keeps this to a single run, although carcount still reads 2 on later frames.
    if (carcount == 2 && !doneflag) {
        show_first_child(cranepaking);
        doneflag = true;
    }
    GameObject* h = hook.get();
    if (!h) return;
    auto hit = Physics::of(engine()).raycast(h->transform().position(),
                                             h->transform().forward() * distance);
    if (!hit || !hit->collider) return;
    GameObject& target = hit->collider->game_object();
    // With a car on the hook another damaged car is ignored, and a marker means nothing to an
    // empty hook.
    if (target.compare_tag("damagecar") && !damagecarpicked) {
        take(target);
    } else if (target.compare_tag("park") && damagecarpicked) {
        deliver(target);
    }
}

void hookworking::take(GameObject& car) {
    car.set_tag("Untagged");
    // Names, not references, tie the car to its hanging model. A car matching neither shows no
    // model but still counts as picked.
    if (hookcar2 && car.name() == hookcar2->name()) {
        hookcar2->set_active(true);
    } else if (hookcar1 && car.name() == hookcar1->name()) {
        hookcar1->set_active(true);
    }
    car.set_active(false);
    car.transform().set_parent(&hook->transform(), false);
    car.transform().set_local_position({11.1f, -11.2f, 10.9f});
    damagecarpicked = true;
    distance = 2;
}

void hookworking::deliver(GameObject& marker) {
    damagecarpicked = false;
    marker.set_active(false);
    ++carcount;
    // Must be read before the hanging model is hidden below; afterwards the test could no longer
    // tell the second car from the first. If hookcar2 is not shown, the first pair is used.
    const bool second = shown(hookcar2);
    if (GameCompleteScript* g = gamecond.get()) g->LevelComp();
    Ref<GameObject>& hanging = second ? hookcar2 : hookcar1;
    Ref<GameObject>& parked = second ? damagecar2park : damagecar1park;
    if (GameObject* from = hanging.get()) {
        from->set_active(false);
        if (GameObject* to = parked.get()) {
            to->set_active(true);
            to->transform().set_position(from->transform().position());
            to->transform().set_rotation(from->transform().rotation());
        }
    }
    distance = 1;
}

void hookworking::on_trigger_enter(Collider& other) {
    GameObject& o = other.game_object();
    if (!o.compare_tag("park")) return;
    // Hides only the first marker driven into; this method leaves later ones as they are.
    if (!done1) {
        o.set_active(false);
        done1 = true;
    }
    if (!done) {
        show_first_child(cardamage1parking);
        show_first_child(cardamage2parking);
        done = true;
    }
    // Holds only after both deliveries, so with gamecond set the crane's return reports again,
    // after one report per delivery.
    if (doneflag)
        if (GameCompleteScript* g = gamecond.get()) g->LevelComp();
}

}  // namespace bw
