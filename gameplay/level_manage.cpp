/*
 * Prepares the gameplay scene for the selected level. awake settles Gameconstant::selectedlevel,
 * and on_start switches on it, activating the level's site and machine through the shared helpers
 * or in its own case. Level n uses site index n - 1, and the sites are found by child order, so
 * reordering the children changes which level gets which site. LevelOne is public because it can
 * also be run apart from on_start, and wait and wait_2 hand the camera over for a fixed time.
 */
#include "gameplay/level_manage.h"

#include "gameplay/game_controller.h"
#include "gameplay/gameconstant.h"
#include "gameplay/gameplay_manager.h"
#include "gameplay/prologue.h"
#include "platform/follow/path_mover.h"
#include "platform/follow/smooth_follow.h"
#include "tasks/level_complete.h"

namespace bw {

void levelManage::describe(Describe<levelManage>& d) {
    d.field("drillerVehicle", &levelManage::drillerVehicle)
        .field("driller", &levelManage::driller)
        .field("hook", &levelManage::hook)
        .field("plowTruck", &levelManage::plowTruck)
        .field("car", &levelManage::car)
        .field("loader", &levelManage::loader)
        .field("dumper", &levelManage::dumper)
        .field("scooper", &levelManage::scooper)
        .field("crane", &levelManage::crane)
        .field("steamRoller", &levelManage::steamRoller)
        .field("mixerTruck", &levelManage::mixerTruck)
        .field("towerCrane", &levelManage::towerCrane)
        .field("towerCraneControls", &levelManage::towerCraneControls)
        .field("towerCraneDrivingControls", &levelManage::towerCraneDrivingControls)
        .field("forkLifter", &levelManage::forkLifter)
        .field("drivingControls", &levelManage::drivingControls)
        .field("stones", &levelManage::stones)
        .field("woods", &levelManage::woods)
        .field("rocks", &levelManage::rocks)
        .field("cement", &levelManage::cement)
        .field("bricks", &levelManage::bricks)
        .field("sand", &levelManage::sand)
        .field("bumpyArea", &levelManage::bumpyArea)
        .field("paintArea", &levelManage::paintArea)
        .field("cranePicker", &levelManage::cranePicker)
        .field("loader_arrow", &levelManage::loader_arrow)
        .field("dumper_arrow", &levelManage::dumper_arrow)
        .field("scoper_arrow", &levelManage::scoper_arrow)
        .field("crane_Arrow", &levelManage::crane_Arrow)
        .field("steamRollerArrow", &levelManage::steamRollerArrow)
        .field("mixerTruckArrow", &levelManage::mixerTruckArrow)
        .field("forkLifterArrow", &levelManage::forkLifterArrow)
        .field("carArrow", &levelManage::carArrow)
        .field("drillerArrow", &levelManage::drillerArrow)
        .field("plowTruckArrow", &levelManage::plowTruckArrow)
        .field("arrow_dumper", &levelManage::arrow_dumper)
        .field("mesh1", &levelManage::mesh1)
        .field("mesh2", &levelManage::mesh2)
        .field("mesh3", &levelManage::mesh3)
        .field("mesh4", &levelManage::mesh4)
        .field("mesh5", &levelManage::mesh5)
        .field("mesh6", &levelManage::mesh6)
        .field("mesh7", &levelManage::mesh7)
        .field("dumper_bricks", &levelManage::dumper_bricks)
        .field("pipe_off1", &levelManage::pipe_off1)
        .field("pipe_off2", &levelManage::pipe_off2)
        .field("pipe_drop", &levelManage::pipe_drop)
        .field("smooth", &levelManage::smooth)
        .field("spline", &levelManage::spline)
        .field("arow_of1", &levelManage::arow_of1)
        .field("arow_of2", &levelManage::arow_of2)
        .field("refPrologue", &levelManage::refPrologue)
        .field("prologueCutscene", &levelManage::prologueCutscene)
        .field("prologueCamera", &levelManage::prologueCamera)
        .field("refGameController", &levelManage::refGameController)
        .field("refGameManager", &levelManage::refGameManager)
        .field("constructionSite", &levelManage::constructionSite)
        .method("LevelOne", &levelManage::LevelOne)
        .method("wait", &levelManage::wait)
        .method("wait_2", &levelManage::wait_2);
}

namespace {
// A null t is stored too and clears the arrow's target; GuidanceDistance passes over an arrow
// without one.
void target(Ref<LookAt>& arrow, Transform* t) {
    if (arrow) arrow->target = Ref<Transform>(t);
}
}  // namespace

void levelManage::awake() {
    // Has to happen before on_start, which reads selectedlevel to choose the set-up.
    select_level_from_game_manager();
}

GameObject* levelManage::site(int index) const {
    Transform* t = transform().child(index);
    return t ? &t->game_object() : nullptr;
}

// Copies the marker's position and rotation but not its scale. If the machine, the site or the
// marker is missing, the machine stays where it is.
void levelManage::place_at_site(Ref<GameObject>& machine, int site_index) {
    GameObject* s = site(site_index);
    Transform* marker = s ? s->transform().child(0) : nullptr;
    if (!machine || !marker) return;
    machine->transform().set_position(marker->position());
    machine->transform().set_rotation(marker->rotation());
}

// Shared by levels 3, 5 and 6. With place_crane false, as for level 3, the crane is activated but
// keeps the position it already has.
void levelManage::set_up_tower_crane_level(int site_index, bool place_crane) {
    if (GameObject* s = site(site_index)) s->set_active(true);
    set_active(towerCrane, true);
    set_active(towerCraneControls, true);
    if (place_crane) place_at_site(towerCrane, site_index);
    // Hides at most the first five driving controls, and fewer if the list is shorter; a sixth
    // entry would stay as it is.
    for (size_t i = 0; i < towerCraneDrivingControls.size() && i < 5; ++i)
        set_active(towerCraneDrivingControls[i], false);
    set_active(constructionSite, true);
}

// Shared by levels 7, 8 and 9, where the arrow points at the work object itself. Without a work
// object the arrow's target is cleared.
void levelManage::set_up_work_level(int site_index, Ref<GameObject>& machine, Ref<GameObject>& work,
                                    Ref<LookAt>& arrow) {
    if (GameObject* s = site(site_index)) s->set_active(true);
    // The tag is set before activation, so code that runs when the machine becomes active already
    // finds it tagged.
    if (machine) machine->set_tag("Maincar");
    set_active(machine, true);
    set_active(work, true);
    target(arrow, work ? &work->transform() : nullptr);
    place_at_site(machine, site_index);
    set_active(constructionSite, true);
}

void levelManage::on_start() {
    // The counter is static and outlives the scene, so a count left from an earlier run has to be
    // cleared before the level starts.
    LevelComplete::levelTwoCount = 0;
    switch (Gameconstant::selectedlevel) {
        case 1:
            LevelOne();
            set_active(constructionSite, false);
            break;
        // Follows the same steps as set_up_tower_crane_level(1, true), and in addition shows the
        // driller and hides the hook.
        case 2:
            if (GameObject* s = site(1)) s->set_active(true);
            set_active(towerCrane, true);
            set_active(towerCraneControls, true);
            set_active(driller, true);
            set_active(hook, false);
            place_at_site(towerCrane, 1);
            for (size_t i = 0; i < towerCraneDrivingControls.size() && i < 5; ++i)
                set_active(towerCraneDrivingControls[i], false);
            set_active(constructionSite, true);
            break;
        case 3:
            set_up_tower_crane_level(2, false);
            break;
        // The site's children have fixed roles here: child 0 is the mixer truck's start marker and
        // child 1 the arrow's target. If the site has no child 1, the arrow is left without a
        // target.
        case 4: {
            if (GameObject* s = site(3)) s->set_active(true);
            set_active(mesh1, true);
            set_active(mesh2, true);
            if (mixerTruck) mixerTruck->set_tag("Maincar");
            set_active(mixerTruck, true);
            place_at_site(mixerTruck, 3);
            GameObject* s = site(3);
            target(mixerTruckArrow, s ? s->transform().child(1) : nullptr);
            set_active(arow_of1, false);
            set_active(arow_of2, false);
            set_active(constructionSite, true);
            break;
        }
        case 5:
            set_up_tower_crane_level(4, true);
            break;
        case 6:
            set_up_tower_crane_level(5, true);
            break;
        case 7:
            set_up_work_level(6, plowTruck, bumpyArea, plowTruckArrow);
            break;
        case 8:
            set_up_work_level(7, crane, cranePicker, crane_Arrow);
            break;
        case 9:
            set_up_work_level(8, steamRoller, paintArea, steamRollerArrow);
            break;
        // Uses the same car and arrow as level 1, but the target is child 2 of the site instead of
        // the woods, and the car goes to the marker of site 9.
        case 10: {
            if (GameObject* s = site(9)) s->set_active(true);
            if (car) car->set_tag("Maincar");
            set_active(car, true);
            place_at_site(car, 9);
            GameObject* s = site(9);
            target(carArrow, s ? s->transform().child(2) : nullptr);
            set_active(constructionSite, false);
            set_active(arow_of1, false);
            set_active(arow_of2, false);
            break;
        }
        // A level outside 1 to 10 activates nothing, so the scene stays as it was authored.
        default:
            break;
    }
}

// Repeating the call sets the same active states, tag, target and start position again, so a car
// that has already moved goes back to the marker. The objective is requested again as well. The
// construction site is not touched here; on_start hides it after this call.
void levelManage::LevelOne() {
    set_active(drivingControls, true);
    if (GameplayManager* m = refGameManager.get()) m->ShowLevelOneObjective();
    set_active(prologueCamera, false);
    if (Prologue* p = refPrologue.get()) set_active(p->textBG, false);
    if (GameObject* s = site(0)) s->set_active(true);
    if (car) car->set_tag("Maincar");
    set_active(car, true);
    target(carArrow, woods ? &woods->transform() : nullptr);
    place_at_site(car, 0);
    // Comes after the car has been tagged, activated and placed, so the controller is asked for it
    // only once the car is ready.
    if (GameController* g = refGameController.get()) g->GetCarController();
    if (prologueCutscene) {
        // Hides the first four children of the cutscene object, skipping missing ones; the object
        // itself and later children keep their state.
        for (int i = 0; i < 4; ++i)
            if (Transform* c = prologueCutscene->transform().child(i))
                c->game_object().set_active(false);
    }
}

// Path mover and smooth follow are switched in opposite directions, so that only one of them
// drives the camera at a time.
Sequence levelManage::wait() {
    if (spline) spline->set_enabled(true);
    if (smooth) smooth->set_enabled(false);
    // The duration is fixed here and not read from the path mover, so a path of another length
    // needs this number changed as well.
    co_await seconds(11.1);
    if (spline) spline->set_enabled(false);
    if (smooth) smooth->set_enabled(true);
}

// Leaves the path mover alone, unlike wait. The two shouldn't overlap: if wait began 5 s after
// this one, smooth follow would return at 11.1 s while the path mover stayed on until 16.1 s.
Sequence levelManage::wait_2() {
    if (smooth) smooth->set_enabled(false);
    co_await seconds(11.1);
    if (smooth) smooth->set_enabled(true);
}

}  // namespace bw
