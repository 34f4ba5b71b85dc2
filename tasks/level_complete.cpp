#include "tasks/level_complete.h"

#include <algorithm>

#include "gameplay/gameconstant.h"
#include "gameplay/gameplay_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "platform/tween/camera_fade.h"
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
        .method("CompleteLevelFour", &LevelComplete::CompleteLevelFour);
}

void LevelComplete::on_start() {
    // Without a game manager (the scene opened directly) the authored record stays.
    fetch_current_level(currentLevelModel);
    stone = wood = sand = rock = brick = pipe = 0;
    counted_.clear();
}

bool LevelComplete::first_delivery(GameObject& piece) {
    // A piece that leaves a drop zone and comes back (or reaches a second one) has been
    // delivered already: it counts once.
    for (const Ref<GameObject>& c : counted_)
        if (c.get() == &piece) return false;
    counted_.emplace_back(&piece);
    return true;
}

void LevelComplete::update() {
    if (drill && drillerObject)
        drillerObject->transform().rotate_about(Vec3::forward(), -90.0f * 5.0f * time().delta());
}

void LevelComplete::count_material(GameObject& piece, int& counter, float fill_step) {
    if (!first_delivery(piece)) return;
    ++counter;
    set_active(image_bg, true);
    if (Image* i = img.get()) i->fillAmount = std::min(1.0f, i->fillAmount + fill_step);
    set_active(sbmt_btn, true);
}

void LevelComplete::on_trigger_enter(Collider& other) {
    GameObject& entering = other.game_object();
    const std::string tag = entering.tag();
    const int level = Gameconstant::selectedlevel;
    if (tag == "Maincar" && level == 1) {
        set_active(levelOneEndingCamera, true);
        if (Rigidbody* rb = other.attached_rigidbody()) rb->set_kinematic(true);
        start(CompleteLevelOne());
    }
    if (tag == "Maincar" && level == 10) start(complete());
    if (tag == "Stone" && first_delivery(entering)) {
        set_active(sbmt_btn, true);
        ++stone;
        set_active(image_bg, true);
        if (Image* i = img.get()) i->fillAmount = std::min(1.0f, i->fillAmount + 0.05f);
    }
    if (tag == "Wood") {
        set_active(sbmt_btn, true);
        set_active(image_bg, true);
        ++wood;
        if (Image* i = img.get()) i->fillAmount = std::min(1.0f, i->fillAmount + 0.1f);
        entering.set_tag("BackwardsWood");  // counted once
    }
    if (tag == "racks") PlaceLoad(other);
    if (tag == "blocks") start(complete());
    if (tag == "cement" && !cementOnce) {
        cementOnce = true;
        start(complete());
    }
    if (tag == "sand") count_material(entering, sand, 0.5f);
    if (tag == "Rock") count_material(entering, rock, 0.5f);
    if (tag == "Brick") count_material(entering, brick, 0.067f);
    if (tag == "pipe") count_material(entering, pipe, 0.125f);
}

void LevelComplete::PlaceLoad(Collider&) {
    // The drilling and crane placements are the crane levels' work; nothing is placed yet.
}

Sequence LevelComplete::CompleteLevelOne() {
    co_await seconds(5);
    co_await complete();
}

void LevelComplete::CompleteLevelFour() {
    start(complete());
}

Sequence LevelComplete::complete() {
    co_await darken_and_clear(engine());
    const int level = Gameconstant::selectedlevel;
    show_completion_dialog(*this, dialog_cmplt);
    set_active(sound_GP, false);
    if (level != 2 && level != 3 && level != 5 && level != 6 && level != 8)
        hide_player_machine(world());
    set_active(image_bg, false);
    unlock_next_level(currentLevelModel);
    Services::of(engine()).ads_show_interstitial(6);
}

}  // namespace bw
