/*
 * Drives a cutting task from trigger contacts and a held button. The first "park" marker reveals
 * the button, contact with the stone then starts a timed coroutine, and its completion sets
 * cuttingdone, so that the next "park" marker hands control to the dumper. Separately, update
 * animates disc and dust from two flags: playparticles for stone contact and cutterbtnPress for
 * the button. The machine's "Maincar" tag gates both update and trigger entry.
 */
#include "machines/cutterworking.h"

#include "gameplay/game_controller.h"
#include "machines/site_markers.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"

namespace bw {

namespace {
constexpr float kDustGrowth = 0.1f;  // per frame, up to just above kDustMax
constexpr float kDustMax = 25;
constexpr float kDustFade = 0.3f;  // per frame, down to just below kDustMin
constexpr float kDustMin = 1;
constexpr float kDiscStep = 20;  // degrees a frame, plus the time scale
}  // namespace

void cutterworking::describe(Describe<cutterworking>& d) {
    d.field("cutterbtn", &cutterworking::cutterbtn)
        .field("cutter", &cutterworking::cutter)
        .field("particles", &cutterworking::particles)
        .field("playparticles", &cutterworking::playparticles)
        .field("cutterbtnPress", &cutterworking::cutterbtnPress)
        .field("cuttingdone", &cutterworking::cuttingdone)
        .field("Mainparking", &cutterworking::Mainparking)
        .field("cutterparking", &cutterworking::cutterparking)
        .field("dumperparking", &cutterworking::dumperparking)
        .field("vehicle", &cutterworking::vehicle)
        .field("bigstone", &cutterworking::bigstone)
        .field("smallstone", &cutterworking::smallstone)
        .field("cutterdialoge", &cutterworking::cutterdialoge)
        .field("drivedialoge", &cutterworking::drivedialoge)
        .field("done", &cutterworking::done)
        .field("done1", &cutterworking::done1)
        .field("particle", &cutterworking::particle)
        .method("CutterButtonPress", &cutterworking::CutterButtonPress)
        .method("CutterButtonRelease", &cutterworking::CutterButtonRelease)
        .method("MoveToNextTask", &cutterworking::MoveToNextTask);
}

void cutterworking::on_start() {
    // These lookups by name replace whatever the described fields held before the start.
    particles = site::find_named(*this, "DustStorm");
    Mainparking = site::find_named(*this, "MainParking");
    cutterparking = site::find_named(*this, "cutterparking");
    dumperparking = site::find_named(*this, "dumperparking");
    bigstone = site::find_named(*this, "bigstone");
    smallstone = site::find_named(*this, "PickedStone");
}

void cutterworking::CutterButtonPress() {
    cutterbtnPress = true;
}

void cutterworking::CutterButtonRelease() {
    cutterbtnPress = false;
}

void cutterworking::on_trigger_enter(Collider& other) {
    if (!game_object().compare_tag("Maincar")) return;
    GameObject& o = other.game_object();
    // The button is active only between the first parking and the end of the cut, so touching the
    // stone outside that stage starts nothing.
    if (o.compare_tag("stone") && cutterbtn && cutterbtn->active_self()) {
        playparticles = true;
        start(MoveToNextTask());
    }
    if (o.compare_tag("park")) {
        // Latched because this branch runs again on the second parking, when the button must stay
        // hidden after the finished cut.
        if (!done1) {
            set_active(cutterbtn, true);
            done1 = true;
        }
        site::show_marker(Mainparking, false);
        // The marker that was entered switches itself off, so it cannot be used twice while
        // inactive.
        o.set_active(false);
        if (!done) {
            site::play_prompt(cutterdialoge);
            done = true;
        }
        // False on the first parking, true on the one after the cut: only the later visit changes
        // vehicles.
        if (cuttingdone) {
            // Dropping the tag makes this component's update and trigger entry return early from
            // now on.
            game_object().set_tag("Untagged");
            if (VehicleManager* v = vehicle.get()) v->GetVehicle("Dumper");
            site::show_marker(cutterparking, false);
            site::show_marker(dumperparking, true);
        }
    }
}

void cutterworking::on_trigger_exit(Collider& other) {
    if (!other.game_object().compare_tag("stone")) return;
    // Leaving the stone cancels a pending MoveToNextTask, so the cutting time must pass within a
    // single contact; the next contact starts it from zero.
    stop_all();
    playparticles = false;
}

Sequence cutterworking::MoveToNextTask() {
    // Everything below happens only if the contact outlasts cuttersec.
    co_await seconds(cuttersec);
    set_active(cutterbtn, false);
    site::play_prompt(drivedialoge);
    site::show_marker(cutterparking, true);
    cuttingdone = true;
    set_active(bigstone, false);
    // Both flags are cleared here because the button has just been hidden and the stone removed,
    // so neither a release nor an exit need follow. With both false, update fades the dust.
    playparticles = false;
    cutterbtnPress = false;
    if (GameObject* pieces = smallstone.get())
        for (Transform* piece : pieces->transform().children())
            if (auto* body = piece->game_object().get_component<Rigidbody>())
                body->set_kinematic(false);
}

void cutterworking::update() {
    if (!game_object().compare_tag("Maincar")) return;
    ParticleSystem* dust = particles ? particles->get_component<ParticleSystem>() : nullptr;
    auto spin = [&] {
        // The step is per frame, not per second: a time scale of 1 gives 21 degrees.
        if (Transform* disc = cutter.get())
            disc->rotate_about(Vec3::right(), time().time_scale() + kDiscStep);
    };
    // Contact without the button matches none of the three branches, so the dust keeps its size
    // and the disc stands still.
    if (playparticles && cutterbtnPress) {
        // Growing from 1 to 25 takes about 240 frames of cutting, while the fade below covers the
        // same range in about 80.
        if (dust && dust->startSize <= kDustMax) dust->startSize += kDustGrowth;
        spin();
    } else if (!playparticles && cutterbtnPress) {
        spin();
    } else if (!playparticles && !cutterbtnPress) {
        if (dust && dust->startSize >= kDustMin) dust->startSize -= kDustFade;
    }
}

}  // namespace bw
