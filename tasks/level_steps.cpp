/*
 * Counts the loads dropped into a trigger volume on one fill bar and, when a load fills it,
 * switches the player from the loading machine to the dumper. A trigger entry goes through fill,
 * which starts three sequences side by side: the hand-over, the objective prompt and the delayed
 * collider. None of them waits for another. Bricks skip the bar and start only the delayed
 * collider.
 */
#include "tasks/level_steps.h"

#include <algorithm>

#include "gameplay/game_controller.h"
#include "gameplay/gameconstant.h"
#include "gameplay/level_manage.h"
#include "platform/physics/collider.h"
#include "platform/tween/camera_fade.h"
#include "platform/ui/graphics.h"
#include "vehicles/car_audio_controller.h"

namespace bw {

void levelSteps::describe(Describe<levelSteps>& d) {
    d.field("vehicle", &levelSteps::vehicle)
        .field("levelmanage", &levelSteps::levelmanage)
        .field("loader_cntrl", &levelSteps::loader_cntrl)
        .field("dumper_cntrl", &levelSteps::dumper_cntrl)
        .field("scoop_cntrl", &levelSteps::scoop_cntrl)
        .field("colider", &levelSteps::colider)
        .field("count", &levelSteps::count)
        .field("count3", &levelSteps::count3)
        .field("count9", &levelSteps::count9)
        .field("image_bg", &levelSteps::image_bg)
        .field("img", &levelSteps::img)
        .field("dumper_arrow", &levelSteps::dumper_arrow)
        .field("objctv1", &levelSteps::objctv1)
        .field("objctv2", &levelSteps::objctv2)
        .field("audiocontrol", &levelSteps::audiocontrol)
        .method("seconds", &levelSteps::seconds)
        .method("seconds_3", &levelSteps::seconds_3)
        .method("Start_objective", &levelSteps::Start_objective)
        .method("wait1", &levelSteps::wait1);
}

namespace {
// An unset reference counts as not shown, so loads are ignored unless the matching controls exist
// and are active.
bool shown(const Ref<GameObject>& o) {
    return o && o->active_in_hierarchy();
}
}  // namespace

void levelSteps::fill(float step, int& counter, const Ref<GameObject>& controls, bool from_loader) {
    ++counter;
    set_active(image_bg, true);
    Image* bar = img.get();
    if (!bar) return;
    // The hand-over starts with the load that fills the bar; loads that arrive while it runs
    // (the controls go 2 s later) find the bar full already and start no second one.
    const bool was_full = bar->fillAmount >= 1.0f;
    // The clamp lets the exact comparison below work when the steps overshoot: three loads of 0.34
    // would reach 1.02 and are held at 1.0.
    bar->fillAmount = std::clamp(bar->fillAmount + step, 0.0f, 1.0f);
    if (!was_full && bar->fillAmount == 1.0f && shown(controls)) {
        start(from_loader ? seconds() : seconds_3());
        start(Start_objective());
        start(wait1());
    }
}

void levelSteps::on_trigger_enter(Collider& other) {
    const GameObject& o = other.game_object();
    const int level = Gameconstant::selectedlevel;
    if (o.compare_tag("Stone") && shown(loader_cntrl)) fill(0.05f, count, loader_cntrl, true);
    if (o.compare_tag("sand") && level == 3 && shown(scoop_cntrl))
        fill(0.5f, count3, scoop_cntrl, false);
    if (o.compare_tag("sand") && level == 9 && shown(scoop_cntrl))
        fill(0.34f, count9, scoop_cntrl, false);
    if (o.compare_tag("Brick") && level == 5) start(wait1());
}

Sequence levelSteps::hand_over(Ref<GameObject> machine, Ref<GameObject> controls) {
    CameraFade& fade = CameraFade::of(engine());
    fade.add_overlay();
    fade.fade_to(1.4f, 5);
    co_await bw::seconds(2);
    fade.add_overlay();
    fade.fade_to(0, 5);
    if (GameObject* m = machine.get()) {
        // Hiding alone would leave the tag in place; with it cleared, the old machine no longer
        // answers to it even if it is activated again.
        m->set_tag("Untagged");
        m->set_active(false);
    }
    // The controls are hidden before the bar is emptied, with no wait in between, so a later load
    // fails the controls test and cannot start refilling the bar.
    set_active(controls, false);
    if (VehicleManager* v = vehicle.get()) v->GetVehicle("Dumper");
    set_active(dumper_arrow, true);
    if (CarAudioController* a = audiocontrol.get()) a->AudioControl();
    if (Image* bar = img.get()) bar->fillAmount = 0;
    set_active(image_bg, false);
}

Sequence levelSteps::seconds() {
    // Without `levelmanage` an empty reference is passed on: no machine is hidden, but the rest of
    // the hand-over still runs.
    Ref<GameObject> loader = levelmanage ? levelmanage->loader : Ref<GameObject>();
    co_await hand_over(loader, loader_cntrl);
}

Sequence levelSteps::seconds_3() {
    Ref<GameObject> scooper = levelmanage ? levelmanage->scooper : Ref<GameObject>();
    co_await hand_over(scooper, scoop_cntrl);
}

Sequence levelSteps::Start_objective() {
    const int level = Gameconstant::selectedlevel;
    // Levels other than 1, 3 and 9 keep the text that is already there.
    if (Text* t = objctv2 ? objctv2->get_component<Text>() : nullptr) {
        if (level == 1) t->text = "Follow the direction and drop these Stones.";
        if (level == 3 || level == 9)
            t->text = "Need some Sand for material usage, Drop to required destinantion.";
    }
    set_active(objctv1, true);
    co_await bw::seconds(5);
    set_active(objctv1, false);
}

Sequence levelSteps::wait1() {
    // When fill starts this, it ends 6 s after the machines are swapped, since the swap comes at 2
    // s. In level 5 each brick starts its own wait, and the later ones just show the collider
    // again.
    co_await bw::seconds(8);
    set_active(colider, true);
}

}  // namespace bw
