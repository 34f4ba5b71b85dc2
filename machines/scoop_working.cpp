/*
 * Tracks the load in the excavator's bucket and runs the sequence that ends the level. Trigger
 * contacts fill the bucket, and either a trigger contact or the ray cast in update empties it;
 * both read craneworking::ScoopNow and the static load flags, which are cleared as a load goes so
 * that it is let go once. The visible ice then shrinks and disappears through the chain DelayCall,
 * StopParticles. Reaching the destination starts a second chain, ShowCutscene,
 * InvokeLevelComplete, Complete, which also stores the progress.
 */
#include "machines/scoop_working.h"

#include "gameplay/game_complete_script.h"
#include "gameplay/game_controller.h"
#include "gameplay/gameconstant.h"
#include "gameplay/level_manager.h"
#include "machines/craneworking.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/prefs.h"
#include "platform/tween/camera_fade.h"
#include "progress/persistent_keys.h"

namespace bw {

namespace {
constexpr const char* kStoneTemplate = "scoopstone1";
constexpr float kBucketIceScale = 1.5f;

// Gives null both for an unset object and for one without children, so callers need a single test.
GameObject* first_child(const Ref<GameObject>& o) {
    Transform* c = o ? o->transform().child(0) : nullptr;
    return c ? &c->game_object() : nullptr;
}
}  // namespace

void ScoopWorking::describe(Describe<ScoopWorking>& d) {
    d.static_field("icepicked", &ScoopWorking::icepicked)
        .static_field("icecount", &ScoopWorking::icecount)
        .static_field("stonepicked", &ScoopWorking::stonepicked)
        .static_field("stonecount", &ScoopWorking::stonecount)
        .field("sound_GP", &ScoopWorking::sound_GP)
        .field("dialog_cmplt", &ScoopWorking::dialog_cmplt)
        .field("scoop", &ScoopWorking::scoop)
        .field("scoopice", &ScoopWorking::scoopice)
        .field("scoopstone", &ScoopWorking::scoopstone)
        .field("levelThreeCompleteTrigger", &ScoopWorking::levelThreeCompleteTrigger)
        .field("gamecond", &ScoopWorking::gamecond)
        .field("holeTwo", &ScoopWorking::holeTwo)
        .field("holeThree", &ScoopWorking::holeThree)
        .field("planeTwo", &ScoopWorking::planeTwo)
        .field("planeThree", &ScoopWorking::planeThree)
        .field("cutsceneCamera", &ScoopWorking::cutsceneCamera)
        .field("ExcavatorParked", &ScoopWorking::ExcavatorParked)
        .field("onceLevelThree", &ScoopWorking::onceLevelThree)
        .field("dropedice", &ScoopWorking::dropedice)
        .field("dropedStone", &ScoopWorking::dropedStone)
        .field("ScoopDone", &ScoopWorking::ScoopDone)
        .field("mainparking", &ScoopWorking::mainparking)
        .field("scoopparking", &ScoopWorking::scoopparking)
        .field("dumperparking2", &ScoopWorking::dumperparking2)
        .field("ObjectiveDialoge", &ScoopWorking::ObjectiveDialoge)
        .field("vehicle", &ScoopWorking::vehicle)
        .field("DumperTruck", &ScoopWorking::DumperTruck)
        .field("parkings", &ScoopWorking::parkings)
        .field("levelManager", &ScoopWorking::levelManager)
        .field("done1", &ScoopWorking::done1)
        .field("done", &ScoopWorking::done)
        .method("ShowCutscene", &ScoopWorking::ShowCutscene)
        .method("InvokeLevelComplete", &ScoopWorking::InvokeLevelComplete)
        .method("Complete", &ScoopWorking::Complete);
}

// The load state is static, so it is shared by all instances and outlives each of them; without
// this reset a new run would begin with the previous run's load and count.
void ScoopWorking::on_start() {
    icepicked = false;
    icecount = 0;
    stonepicked = false;
    stonecount = 0;
}

void ScoopWorking::on_trigger_stay(Collider& other) {
    GameObject& o = other.game_object();
    if (o.compare_tag("sanddheri") && !craneworking::ScoopNow) {
        // This runs on every physics step of contact, so icepicked is what limits the count to one
        // per load.
        if (!icepicked) {
            ++icecount;
            icepicked = true;
        }
        if (GameObject* ice = scoopice.get()) {
            ice->set_active(true);
            ice->transform().set_local_scale(Vec3::one() * kBucketIceScale);
        }
        // Wear goes on for as long as the open bucket touches the pile, even when the ice is
        // already in the bucket.
        wear_pile(o);
    }
    if (o.compare_tag("dumperuppercollider") && icepicked && craneworking::ScoopNow) {
        // Clearing the flag first stops the next physics step, or update, from starting the fall
        // again for the same load.
        icepicked = false;
        if (GameObject* effect = first_child(scoop)) effect->set_active(true);
        start(DelayCall(scoopice));
    }
    // ScoopNow is left set by the ice branch above, so a bucket holding both loads lets both go in
    // this step.
    if (o.compare_tag("dumperuppercollider") && stonepicked && craneworking::ScoopNow) drop_stone();
    if (o.compare_tag("DropedStone") && !stonepicked && !craneworking::ScoopNow) {
        set_active(scoopstone, true);
        o.set_active(false);
        stonepicked = true;
        ++stonecount;
        craneworking::ScoopNow = false;
    }
}

// The count chooses the stage. On the first load a pile with z 0.52 shrinks in nine steps to about
// 0.07, where the 0.1 test stops it. That is still above 0.05, so the second load's first contact
// removes the pile and shows the trigger. From the fourth load on, piles no longer change.
void ScoopWorking::wear_pile(GameObject& pile) {
    Transform& t = pile.transform();
    const Vec3 s = t.local_scale();
    switch (icecount) {
        case 1:
            if (s.z >= 0.1f) t.set_local_scale({s.x, s.y - 0.01f, s.z - 0.05f});
            break;
        case 2:
            if (s.z >= 0.05f) {
                set_active(levelThreeCompleteTrigger, true);
                pile.set_active(false);
            }
            break;
        case 3:
            if (s.z >= -0.04f) pile.set_active(false);
            break;
        default:
            break;
    }
}

void ScoopWorking::update() {
    const GameObject* bucket = scoop.get();
    if (!bucket) return;
    const Transform& t = bucket->transform();
    // Without a hit ahead of the bucket the load is kept, whatever the pose.
    if (!Physics::of(engine()).raycast(t.position(), t.forward())) return;
    if (craneworking::ScoopNow && icepicked) {
        // Clearing ScoopNow here also makes the stone test below fail in this frame, so a bucket
        // holding both loads lets the ice go first.
        craneworking::ScoopNow = false;
        empty_ice();
    }
    if (craneworking::ScoopNow && stonepicked) drop_stone();
}

void ScoopWorking::empty_ice() {
    icepicked = false;
    if (GameObject* effect = first_child(scoop)) effect->set_active(true);
    start(DelayCall(scoopice));
}

// Replaces the stone shown in the bucket with a separate object made from the template. A failure
// to load or create it is logged, but the bucket is emptied all the same, so the attempt isn't
// repeated on every step.
void ScoopWorking::drop_stone() {
    std::string error;
    TemplateRef stone = engine().resources().load_template(kStoneTemplate, &error);
    GameObject* shown = scoopstone.get();
    if (!stone) {
        debug_log().error("ScoopWorking: " + error);
    } else {
        InstancePlacement at;
        // Position and world scale are read from the shown stone, so the new one appears in the
        // same place at the same size. With no shown stone the default placement is used.
        if (shown) {
            at.position = shown->transform().position();
            at.local_scale = shown->transform().lossy_scale();
        }
        if (!engine().resources().instantiate(*stone, at, nullptr, &error))
            debug_log().error("ScoopWorking: " + error);
    }
    set_active(scoopstone, false);
    stonepicked = false;
}

Sequence ScoopWorking::DelayCall(Ref<GameObject> load) {
    co_await seconds(1);
    start(StopParticles(load));
}

Sequence ScoopWorking::StopParticles(Ref<GameObject> load) {
    co_await seconds(0);
    GameObject* o = load.get();
    // Each pass takes 1 off every axis and hands over to a new sequence. With unscaled parents,
    // ice at 1.5 passes the test and becomes 0.5; the next pass finds 0.5 not above 0.5 and goes
    // on to hide it.
    if (o && o->transform().lossy_scale().y > 0.5f) {
        o->transform().set_local_scale(o->transform().local_scale() - Vec3::one());
        start(StopParticles(load));
        co_await seconds(2);
        co_return;
    }
    co_await seconds(1);
    set_active(scoopice, false);
    co_await seconds(1);
    if (GameObject* effect = first_child(scoop)) effect->set_active(false);
}

void ScoopWorking::on_trigger_enter(Collider& other) {
    GameObject& o = other.game_object();
    if (o.name() == "destination") start(ShowCutscene());
    if (o.compare_tag("water"))
        if (GameCompleteScript* g = gamecond.get()) g->LevelFail();
    if (o.compare_tag("parking")) {
        // With the tag cleared, a further entry no longer matches this branch, even if the object
        // outlasts the destroy call.
        o.set_tag("Untagged");
        world().destroy(&o);
    }
}

Sequence ScoopWorking::ShowCutscene() {
    CameraFade& fade = CameraFade::of(engine());
    fade.add_overlay();
    fade.fade_to(1.4f, 5);
    co_await seconds(1);
    fade.add_overlay();
    fade.fade_to(0, 5);
    set_active(holeTwo, true);
    set_active(holeThree, true);
    set_active(planeTwo, false);
    set_active(planeThree, false);
    set_active(cutsceneCamera, true);
    // Only the renderer is switched off; the ice object stays active, so the sequences that scale
    // and hide it can still work on it.
    if (GameObject* ice = scoopice.get())
        if (auto* r = ice->get_component<MeshRenderer>()) r->set_enabled(false);
    // Completion starts about 6 s after the destination is entered, counting the 1 s wait above,
    // and the dialog follows 2 s later. The string matches the name bound in describe; keep the
    // two the same.
    invoke("InvokeLevelComplete", 5);
}

void ScoopWorking::InvokeLevelComplete() {
    start(Complete());
}

Sequence ScoopWorking::Complete() {
    CameraFade& fade = CameraFade::of(engine());
    fade.add_overlay();
    fade.fade_to(1.4f, 5);
    co_await seconds(2);
    fade.add_overlay();
    fade.fade_to(0, 5);
    set_active(dialog_cmplt, true);
    set_active(sound_GP, false);
    // Nothing waits after the machine is hidden, so the progress below is written in the same
    // resumption of the sequence.
    if (GameObject* machine = world().find_with_tag("Maincar")) machine->set_active(false);
    Prefs& prefs = Prefs::of(engine());
    const int open = prefs.get_int(keys::kLevelno, 0);
    // With level 3 selected, a stored 3 becomes 4 (2 < 3), while a stored 4 stays (3 < 3 fails). A
    // missing value reads as 0 and also becomes 4. This key is "levelno", not the "LevelNo" that
    // the plow truck reads.
    if (open - 1 < Gameconstant::selectedlevel)
        prefs.set_int(keys::kLevelno, Gameconstant::selectedlevel + 1);
}

}  // namespace bw
