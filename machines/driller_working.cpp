/*
 * Runs one parking-and-drilling job from trigger events alone, with no per-frame update. Entering
 * a trigger either starts the countdown sequence or handles a parking marker, and the two paths
 * meet in drillingdone: the sequence sets it, and the next marker entry acts on it. The flags done
 * and done1 are not cleared here, so the prompt and the button are brought up by the first marker
 * only.
 */
#include "machines/driller_working.h"

#include "gameplay/game_controller.h"
#include "machines/site_markers.h"
#include "platform/anim/animation.h"
#include "platform/physics/collider.h"

namespace bw {

void DrillerWorking::describe(Describe<DrillerWorking>& d) {
    d.field("drillbtn", &DrillerWorking::drillbtn)
        .field("drillVerma", &DrillerWorking::drillVerma)
        .field("drillbtnPress", &DrillerWorking::drillbtnPress)
        .field("drillingdone", &DrillerWorking::drillingdone)
        .field("vehicle", &DrillerWorking::vehicle)
        .field("Mainparking", &DrillerWorking::Mainparking)
        .field("drillerparking", &DrillerWorking::drillerparking)
        .field("dilldialoge", &DrillerWorking::dilldialoge)
        .field("drivedialoge", &DrillerWorking::drivedialoge)
        .field("done", &DrillerWorking::done)
        .field("done1", &DrillerWorking::done1)
        .field("particles", &DrillerWorking::particles)
        .field("playparticles", &DrillerWorking::playparticles)
        .method("DrillButtonPress", &DrillerWorking::DrillButtonPress)
        .method("DrillButtonRelease", &DrillerWorking::DrillButtonRelease)
        .method("MoveToNextTask", &DrillerWorking::MoveToNextTask);
}

void DrillerWorking::on_start() {
    Mainparking = site::find_named(*this, "MainParking");
    drillerparking = site::find_named(*this, "drillerparking");
    particles = site::find_named(*this, "DustStorm");
}

void DrillerWorking::DrillButtonPress() {
    if (drillVerma)
        if (auto* a = drillVerma->get_component<Animation>()) a->Play();
    drillbtnPress = true;
}

void DrillerWorking::DrillButtonRelease() {
    if (drillVerma)
        if (auto* a = drillVerma->get_component<Animation>()) a->Stop();
    drillbtnPress = false;
}

void DrillerWorking::on_trigger_enter(Collider& other) {
    // While the tag is gone after the handover, this test turns later entries away.
    if (!game_object().compare_tag("Maincar")) return;
    GameObject& o = other.game_object();
    // The shown button doubles as the permission to start: the countdown hides it at its end, so
    // entering the zone after that starts no new one.
    if (o.compare_tag("stone") && drillbtn && drillbtn->active_self()) {
        playparticles = true;
        start(MoveToNextTask());
    }
    if (o.compare_tag("park")) {
        if (!done1) {
            set_active(drillbtn, true);
            done1 = true;
        }
        site::show_marker(Mainparking, false);
        o.set_active(false);
        if (!done) {
            site::play_prompt(dilldialoge);
            done = true;
        }
        // Must follow the hiding of the start marker above, or that marker would end up hidden.
        if (drillingdone) {
            site::show_marker(Mainparking, true);
            game_object().set_tag("Untagged");
            if (VehicleManager* v = vehicle.get()) v->GetVehicle("Cutterexcavator");
        }
    }
}

void DrillerWorking::on_trigger_exit(Collider& other) {
    if (!other.game_object().compare_tag("stone")) return;
    // Drops the waiting sequence, so time in the zone does not add up: after 6 s and an exit, a
    // new entry needs the full 10 s again.
    stop_all();
    playparticles = false;
}

Sequence DrillerWorking::MoveToNextTask() {
    co_await seconds(drilsec);
    set_active(drillbtn, false);
    site::show_marker(drillerparking, true);
    drillingdone = true;
    // The button is hidden by now, so the held flag is lowered here rather than left to the
    // release handler.
    drillbtnPress = false;
    playparticles = false;
    // The drill stops with the job, and the driver is told to drive on.
    if (drillVerma)
        if (auto* a = drillVerma->get_component<Animation>()) a->Stop();
    site::play_prompt(drivedialoge);
}

}  // namespace bw
