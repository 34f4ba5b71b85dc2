/*
 * Turns trigger entries into level progress: the entering object's tag and the selected level
 * choose between counting material, advancing a placement and ending the level. Material only
 * fills a bar and reveals the submit button. A "racks" entry goes through the placement logic,
 * which works in three stages and leads to an ending object on the last one. The endings wait,
 * then run the completion sequence. Material counts, the list of delivered pieces and the
 * drilled-hole count are static and so common to every trigger, while the once-only flags belong
 * to each instance.
 */
#include "tasks/level_complete.h"

#include <algorithm>

#include "gameplay/gameconstant.h"
#include "gameplay/gameplay_manager.h"
#include "gameplay/look_at.h"
#include "machines/hook_attach.h"
#include "machines/tool_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "platform/tween/camera_fade.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "progress/game_manager.h"
#include "progress/persistent_keys.h"
#include "tasks/level_ending.h"

namespace bw {

void LevelComplete::describe(Describe<LevelComplete>& d) {
    d.static_field("levelTwoCount", &LevelComplete::levelTwoCount)
        .static_field("stone", &LevelComplete::stone)
        .static_field("wood", &LevelComplete::wood)
        .static_field("sand", &LevelComplete::sand)
        .static_field("rock", &LevelComplete::rock)
        .static_field("brick", &LevelComplete::brick)
        .static_field("pipe", &LevelComplete::pipe)
        .field("levelOneEndingCamera", &LevelComplete::levelOneEndingCamera)
        .field("levelTwoParkingOne", &LevelComplete::levelTwoParkingOne)
        .field("levelTwoParkingTwo", &LevelComplete::levelTwoParkingTwo)
        .field("levelTwoParkingThree", &LevelComplete::levelTwoParkingThree)
        .field("holeOne", &LevelComplete::holeOne)
        .field("holeTwo", &LevelComplete::holeTwo)
        .field("holeThree", &LevelComplete::holeThree)
        .field("levelTwoOnce", &LevelComplete::levelTwoOnce)
        .field("levelTwoTwice", &LevelComplete::levelTwoTwice)
        .field("levelTwoThrice", &LevelComplete::levelTwoThrice)
        .field("drillerObject", &LevelComplete::drillerObject)
        .field("towerCraneControls", &LevelComplete::towerCraneControls)
        .field("levelFourParkingOne", &LevelComplete::levelFourParkingOne)
        .field("levelFourParkingTwo", &LevelComplete::levelFourParkingTwo)
        .field("levelFourParkingThree", &LevelComplete::levelFourParkingThree)
        .field("hideArrow", &LevelComplete::hideArrow)
        .field("hideMaterial", &LevelComplete::hideMaterial)
        .field("levelSevenParkingOne", &LevelComplete::levelSevenParkingOne)
        .field("levelSevenParkingTwo", &LevelComplete::levelSevenParkingTwo)
        .field("levelSevenParkingThree", &LevelComplete::levelSevenParkingThree)
        .field("levelNineParkingOne", &LevelComplete::levelNineParkingOne)
        .field("levelNineParkingTwo", &LevelComplete::levelNineParkingTwo)
        .field("levelNineParkingThree", &LevelComplete::levelNineParkingThree)
        .field("hideArrowFive", &LevelComplete::hideArrowFive)
        .field("levelSixParkingOne", &LevelComplete::levelSixParkingOne)
        .field("levelSixParkingTwo", &LevelComplete::levelSixParkingTwo)
        .field("levelSixParkingThree", &LevelComplete::levelSixParkingThree)
        .field("craneRoad", &LevelComplete::craneRoad)
        .field("placedRoadOne", &LevelComplete::placedRoadOne)
        .field("placedRoadTwo", &LevelComplete::placedRoadTwo)
        .field("levelSixEnding", &LevelComplete::levelSixEnding)
        .field("craneCounter", &LevelComplete::craneCounter)
        .field("placedCounterOne", &LevelComplete::placedCounterOne)
        .field("placedCounterTwo", &LevelComplete::placedCounterTwo)
        .field("craneRoof", &LevelComplete::craneRoof)
        .field("placedRoofOne", &LevelComplete::placedRoofOne)
        .field("placedRoofTwo", &LevelComplete::placedRoofTwo)
        .field("cranePillar", &LevelComplete::cranePillar)
        .field("placedPillarOne", &LevelComplete::placedPillarOne)
        .field("placedPillarTwo", &LevelComplete::placedPillarTwo)
        .field("pickThisPillar", &LevelComplete::pickThisPillar)
        .field("sbmt_btn", &LevelComplete::sbmt_btn)
        .field("dialog_cmplt", &LevelComplete::dialog_cmplt)
        .field("dialog_fail", &LevelComplete::dialog_fail)
        .field("sound_GP", &LevelComplete::sound_GP)
        .field("image_bg", &LevelComplete::image_bg)
        .field("img", &LevelComplete::img)
        .field("levelFourEnding", &LevelComplete::levelFourEnding)
        .field("levelSevenEnding", &LevelComplete::levelSevenEnding)
        .field("levelNineEnding", &LevelComplete::levelNineEnding)
        .field("hideLevelNine", &LevelComplete::hideLevelNine)
        .field("cementOnce", &LevelComplete::cementOnce)
        .field("drill", &LevelComplete::drill)
        .field("currentLevelModel", &LevelComplete::currentLevelModel)
        .method("complete", &LevelComplete::complete)
        .method("CompleteLevelOne", &LevelComplete::CompleteLevelOne)
        .method("CompleteLevelFour", &LevelComplete::CompleteLevelFour)
        .method("DrillHole", &LevelComplete::DrillHole)
        .method("LevelSixEnding", &LevelComplete::LevelSixEnding)
        .method("ShowLevelFourEnding", &LevelComplete::ShowLevelFourEnding)
        .method("ShowLevelSevenEnding", &LevelComplete::ShowLevelSevenEnding)
        .method("ShowLevelNineEnding", &LevelComplete::ShowLevelNineEnding);
}

// The counters and the delivered list are shared, so each instance that starts clears them for
// all. The tally therefore holds only if every instance has started before the first delivery.
// levelTwoCount is not touched here.
void LevelComplete::on_start() {
    // Without a game manager (the scene opened directly) the authored record stays.
    fetch_current_level(currentLevelModel);
    stone = wood = sand = rock = brick = pipe = 0;
    counted_.clear();
}

// Pieces are compared by object identity, and a new one is recorded as a side effect of asking.
// Call this once per entry: a second call for the same piece returns false.
bool LevelComplete::first_delivery(GameObject& piece) {
    // A piece that leaves a drop zone and comes back (or reaches a second one) has been
    // delivered already: it counts once.
    for (const Ref<GameObject>& c : counted_)
        if (c.get() == &piece) return false;
    counted_.emplace_back(&piece);
    return true;
}

void LevelComplete::update() {
    // The rate is 450 degrees per second whatever the frame rate: a frame of 0.02 s turns the
    // driller by 9 degrees. Over the 3 s of DrillHole that makes 1350 degrees, or 3.75 turns.
    if (drill && drillerObject)
        drillerObject->transform().rotate_about(Vec3::forward(), -90.0f * 5.0f * time().delta());
}

// The counter is passed by reference, so the shared static field itself goes up. From an empty
// bar, a step of 0.5 fills it with two pieces, 0.125 with eight and 0.067 with fifteen (1.005,
// capped at 1). A repeated piece returns before the counter or the interface changes.
void LevelComplete::count_material(GameObject& piece, int& counter, float fill_step) {
    if (!first_delivery(piece)) return;
    ++counter;
    set_active(image_bg, true);
    if (Image* i = img.get()) i->fillAmount = std::min(1.0f, i->fillAmount + fill_step);
    set_active(sbmt_btn, true);
}

void LevelComplete::on_trigger_enter(Collider& other) {
    if (!other.is_active_and_enabled()) return;
    GameObject& entering = other.game_object();
    // This is a copy taken on entry, so retagging wood further down does not affect the later
    // comparisons.
    const std::string tag = entering.tag();
    const int level = Gameconstant::selectedlevel;
    if (tag == "Maincar" && level == 1) {
        set_active(levelOneEndingCamera, true);
        // A kinematic body no longer reacts to forces, which holds the car still while the ending
        // camera shows it.
        if (Rigidbody* rb = other.attached_rigidbody()) rb->set_kinematic(true);
        start(CompleteLevelOne());
    }
    if (tag == "Maincar" && level == 10) start(complete());
    // The tag test has to come first: first_delivery records whatever it is given, so the reverse
    // order would put every entering object in the list. A step of 0.05 fills an empty bar after
    // twenty stones.
    if (tag == "Stone" && first_delivery(entering)) {
        set_active(sbmt_btn, true);
        ++stone;
        set_active(image_bg, true);
        if (Image* i = img.get()) i->fillAmount = std::min(1.0f, i->fillAmount + 0.05f);
    }
    // Wood is kept from counting twice by its changed tag instead of the delivered list. Ten
    // pieces fill an empty bar.
    if (tag == "Wood") {
        set_active(sbmt_btn, true);
        set_active(image_bg, true);
        ++wood;
        if (Image* i = img.get()) i->fillAmount = std::min(1.0f, i->fillAmount + 0.1f);
        entering.set_tag("BackwardsWood");  // counted once
    }
    if (tag == "racks") place_rack();
    if (tag == "blocks") start(complete());
    // The flag is raised before the sequence starts, so further cement entering this trigger
    // cannot start a second completion.
    if (tag == "cement" && !cementOnce) {
        cementOnce = true;
        start(complete());
    }
    if (tag == "sand") count_material(entering, sand, 0.5f);
    if (tag == "Rock") count_material(entering, rock, 0.5f);
    if (tag == "Brick") count_material(entering, brick, 0.067f);
    if (tag == "pipe") count_material(entering, pipe, 0.125f);
}

namespace {
// Hides only the object's own mesh. The object stays active, and so do its children and other
// components.
void disable_renderer(const Ref<GameObject>& o) {
    if (!o) return;
    if (MeshRenderer* r = o->get_component<MeshRenderer>()) r->set_enabled(false);
}
}  // namespace

// Takes the crane's controls away and closes the spot for the drilling that follows. The count
// must go up here, before DrillHole is started, because that sequence uses it to pick which hole
// to show. `handled` refers to one of the three levelTwo flags of this instance.
void LevelComplete::drill_spot(bool& handled, const Ref<GameObject>& spot) {
    CraneWrokingToolInput::rotatecraneflag = false;
    set_active(towerCraneControls, false);
    handled = true;
    ++levelTwoCount;
    disable_renderer(spot);
    if (spot)
        if (BoxCollider* box = spot->get_component<BoxCollider>()) box->set_enabled(false);
}

void LevelComplete::place_rack() {
    const int level = Gameconstant::selectedlevel;
    if (level == 2) {
        // Each stage needs both the shared count and this instance's own flag. The count runs 0 to
        // 1, 1 to 2 and 2 to 3 over the three holes, and the flag stops the same stage from
        // running twice here.
        if (levelTwoCount == 0 && !levelTwoOnce) {
            drill_spot(levelTwoOnce, levelTwoParkingOne);
            hookAttach::once = false;
            start(DrillHole());
        } else if (levelTwoCount == 1 && !levelTwoTwice) {
            drill_spot(levelTwoTwice, levelTwoParkingTwo);
            hookAttach::once = false;
            start(DrillHole());
        } else if (levelTwoCount >= 2 && !levelTwoThrice) {
            set_active(holeOne, false);
            set_active(holeTwo, false);
            drill_spot(levelTwoThrice, levelTwoParkingThree);
            start(DrillHole());
            // The delay equals the drilling time, so the ending comes as the drill stops. The
            // count is 3 by then, and DrillHole leaves the controls off.
            invoke("ShowLevelSevenEnding", 3);
        }
        return;
    }
    // The three placements of a crane level, told apart by the hook's pick-up count.
    struct Placement {
        // Pointers to this component's own reference fields, so one block of code below can serve
        // all four levels. They are used only within this call.
        Ref<GameObject>*spot_one, *spot_two, *spot_three, *carried, *placed_one, *placed_two;
    };
    Placement p{};
    switch (level) {
        case 8:
            p = {&levelFourParkingOne, &levelFourParkingTwo, &levelFourParkingThree,
                 &cranePillar,         &placedPillarOne,     &placedPillarTwo};
            break;
        case 3:
            p = {&levelSevenParkingOne, &levelSevenParkingTwo, &levelSevenParkingThree,
                 &craneCounter,         &placedCounterOne,     &placedCounterTwo};
            break;
        case 5:
            p = {&levelNineParkingOne, &levelNineParkingTwo, &levelNineParkingThree,
                 &craneRoof,           &placedRoofOne,       &placedRoofTwo};
            break;
        case 6:
            p = {&levelSixParkingOne, &levelSixParkingTwo, &levelSixParkingThree,
                 &craneRoad,          &placedRoadOne,      &placedRoadTwo};
            break;
        default:
            return;
    }
    // A count below 1 matches neither branch, and the entry changes nothing.
    const int count = hookAttach::count;
    // Swaps the carried load for its placed copy. In level 8 with a count of 1,
    // levelFourParkingOne and cranePillar are hidden and placedPillarOne appears; with a count of
    // 2, levelFourParkingTwo and placedPillarTwo take those roles.
    if (count == 1 || count == 2) {
        set_active(*(count == 1 ? p.spot_one : p.spot_two), false);
        set_active(*p.carried, false);
        set_active(*(count == 1 ? p.placed_one : p.placed_two), true);
        if (level == 8) {
            // The next part to pick up, and the arrow of the operated machine on it.
            set_active(pickThisPillar, true);
            GameObject* machine = world().find_with_tag("Maincar");
            // The arrow is the first child of "ArrowParent" under the machine. If a link in that
            // chain is missing, the arrow keeps its old target and the placement still counts.
            Transform* parent = machine ? machine->transform().find("ArrowParent") : nullptr;
            Transform* arrow_object = parent ? parent->child(0) : nullptr;
            LookAt* arrow =
                arrow_object ? arrow_object->game_object().get_component<LookAt>() : nullptr;
            if (arrow && pickThisPillar)
                arrow->target = Ref<Transform>(&pickThisPillar->transform());
        }
        // Cleared after the first two placements only; the third leads to the ending instead.
        hookAttach::once = false;
    } else if (count >= 3) {
        set_active(*p.carried, false);
        disable_renderer(*p.spot_three);
        switch (level) {
            case 8:
                set_active(hideArrow, false);
                set_active(hideMaterial, false);
                invoke("ShowLevelFourEnding", 0);
                break;
            case 3:
                invoke("ShowLevelSevenEnding", 0);
                break;
            case 5:
                set_active(hideArrowFive, false);
                invoke("ShowLevelNineEnding", 0);
                break;
            // Only level 6 can get here, as the first switch returned for every level it does not
            // list.
            default:
                start(LevelSixEnding());
                break;
        }
    }
}

// The count is read after the wait and was already raised by drill_spot. A value of 1 shows
// holeOne and opens levelTwoParkingTwo, and 2 shows holeTwo and opens levelTwoParkingThree.
Sequence LevelComplete::DrillHole() {
    drill = true;
    co_await seconds(3);
    drill = false;
    if (levelTwoCount != 1 && levelTwoCount != 2) co_return;  // the third hole ends the level
    set_active(towerCraneControls, true);
    // The slider goes back to 0.5 before rotatecraneflag is raised, so the position the player
    // left it in is gone when rotation is allowed again.
    if (Transform* first = towerCraneControls ? towerCraneControls->transform().child(0) : nullptr)
        if (Slider* s = first->game_object().get_component<Slider>()) s->set_value(0.5f);
    CraneWrokingToolInput::rotatecraneflag = true;
    set_active(levelTwoCount == 1 ? holeOne : holeTwo, true);
    set_active(levelTwoCount == 1 ? levelTwoParkingTwo : levelTwoParkingThree, true);
}

void LevelComplete::hide_set() {
    // Entries 0-2 and 6-7 are hidden, 3-5 only lose their renderer; a shorter list hides what it
    // has.
    for (size_t i = 0; i < hideLevelNine.size() && i < 8; ++i) {
        if (i >= 3 && i <= 5)
            disable_renderer(hideLevelNine[i]);
        else
            set_active(hideLevelNine[i], false);
    }
}

// Hides the machine itself because the completion sequence leaves it alone in level 8. Unlike the
// other endings, this one does not use the hideLevelNine list.
void LevelComplete::ShowLevelFourEnding() {
    set_active(levelFourEnding, true);
    if (GameObject* machine = world().find_with_tag("Maincar")) machine->set_active(false);
    invoke("CompleteLevelFour", 6);
}

void LevelComplete::ShowLevelSevenEnding() {
    hide_set();
    // Level 2 shares this ending after its third hole but never places counters, so only level 3
    // has them to remove.
    if (Gameconstant::selectedlevel != 2) {
        set_active(placedCounterOne, false);
        set_active(placedCounterTwo, false);
    }
    set_active(levelSevenEnding, true);
    invoke("CompleteLevelFour", 6);
}

void LevelComplete::ShowLevelNineEnding() {
    hide_set();
    set_active(levelNineEnding, true);
    invoke("CompleteLevelFour", 6);
}

Sequence LevelComplete::LevelSixEnding() {
    // Moves the hiding to a later frame than the trigger callback that started this sequence.
    co_await next_frame();
    hide_set();
    set_active(levelSixEnding, true);
    invoke("CompleteLevelFour", 6);
}

Sequence LevelComplete::CompleteLevelOne() {
    co_await seconds(5);
    co_await complete();
}

// The shared last step of the endings for levels 2, 3, 5, 6 and 8, whatever its name suggests. It
// is the method their 6 s delayed calls name.
void LevelComplete::CompleteLevelFour() {
    start(complete());
}

Sequence LevelComplete::complete() {
    // Everything below waits for the dark phase, so the dialog comes up as the view starts to
    // clear.
    co_await darken_and_clear(engine());
    const int level = Gameconstant::selectedlevel;
    show_completion_dialog(*this, dialog_cmplt);
    set_active(sound_GP, false);
    // The five levels left out are those that finish through an ending object. Levels such as 1
    // and 10 have had no such step, and their machine is hidden here.
    if (level != 2 && level != 3 && level != 5 && level != 6 && level != 8)
        hide_player_machine(world());
    set_active(image_bg, false);
    // Uses the record fetched at start; its unlockNextOnSucces flag decides whether the next level
    // opens at all.
    unlock_next_level(currentLevelModel);
    Services::of(engine()).ads_show_interstitial(6);
}

}  // namespace bw
