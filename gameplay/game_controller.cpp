/*
 * Button handlers, published by name, turn presses into flags and scene loads. The pedal handlers
 * write to the CarController held in carscript, and do nothing while Constants::gameStart is false
 * or no controller is set. The flow buttons change the time scale, the shared counters in
 * Constants and the stored LevelNo, then reload the scene or load another. VehicleManager changes
 * the target of the pedals: it tags the new machine, then passes it to the camera and to
 * SetControllers.
 */
#include "gameplay/game_controller.h"

#include "gameplay/constants.h"
#include "gameplay/gameconstant.h"
#include "gameplay/level_manager.h"
#include "gameplay/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/store/prefs.h"
#include "progress/persistent_keys.h"
#include "vehicles/camera_controller.h"
#include "vehicles/car_controller.h"

namespace bw {

void GameController::describe(Describe<GameController>& d) {
    d.field("pausedialog", &GameController::pausedialog)
        .field("rateusdialoge", &GameController::rateusdialoge)
        .field("carscript", &GameController::carscript)
        .field("sound1", &GameController::sound1)
        .field("gearup", &GameController::gearup)
        .field("geardown", &GameController::geardown)
        .field("gearNeutral", &GameController::gearNeutral)
        .field("ObjectiveDialoge", &GameController::ObjectiveDialoge)
        .field("stopdialoge", &GameController::stopdialoge)
        .field("liftFromtrain", &GameController::liftFromtrain)
        .field("liftFromStation", &GameController::liftFromStation)
        .field("horn", &GameController::horn)
        .method("GetCarController", &GameController::GetCarController)
        .method("SetControllers", &GameController::SetControllers)
        .method("AccelerationStart", &GameController::AccelerationStart)
        .method("AccelerationStop", &GameController::AccelerationStop)
        .method("ReverseStart", &GameController::ReverseStart)
        .method("ReverseStop", &GameController::ReverseStop)
        .method("ApplyBreak", &GameController::ApplyBreak)
        .method("RemoveBreak", &GameController::RemoveBreak)
        .method("GearBack", &GameController::GearBack)
        .method("GearNeutral", &GameController::GearNeutral)
        .method("GearForward", &GameController::GearForward)
        .method("Headlights", &GameController::Headlights)
        .method("hornclicked", &GameController::hornclicked)
        .method("ResetBike", &GameController::ResetBike)
        .method("pausebtnClicked", &GameController::pausebtnClicked)
        .method("ResumebtnClicked", &GameController::ResumebtnClicked)
        .method("PauseRestartbtnClicked", &GameController::PauseRestartbtnClicked)
        .method("RestartbtnClicked", &GameController::RestartbtnClicked)
        .method("NextLevelBtnClicked", &GameController::NextLevelBtnClicked)
        .method("MainMenubtnClicked", &GameController::MainMenubtnClicked)
        .method("ObjectiveDialogeOff", &GameController::ObjectiveDialogeOff)
        .method("StopTrainDialoge", &GameController::StopTrainDialoge)
        .method("LiftFromTrain", &GameController::LiftFromTrain)
        .method("LiftFromStation", &GameController::LiftFromStation)
        .method("SteerShow", &GameController::SteerShow);
}

void GameController::on_start() {
    // In level 1 carscript keeps the value from the scene until GetCarController or SetControllers
    // is called.
    if (Gameconstant::selectedlevel != 1) GetCarController();
}

// Replaces carscript even when the lookup fails: without a tagged machine, or with one that has no
// CarController, it becomes empty and the pedals do nothing.
void GameController::GetCarController() {
    GameObject* car = world().find_with_tag("Maincar");
    carscript =
        car ? Ref<CarController>(car->get_component<CarController>()) : Ref<CarController>();
}

void GameController::SetControllers(Ref<GameObject> machine) {
    // An empty machine gives a null controller: the old machine still lets go of its gas and the
    // pedals are then disconnected. Passing the current machine again leaves its gas as it is.
    CarController* next =
        machine ? machine->get_component<CarController>() : static_cast<CarController*>(nullptr);
    // The machine left behind lets go of its gas pedal: gas wins over the brakes a machine
    // that is not the player's holds, so it would otherwise drive on by itself.
    if (CarController* previous = carscript.get(); previous && previous != next)
        previous->apply_gas = false;
    carscript = Ref<CarController>(next);
}

void GameController::click() {
    if (SoundManager* s = sound1.get()) s->playClickSound();
}

void GameController::AccelerationStart() {
    CarController* c = carscript.get();
    if (!Constants::gameStart || !c) return;
    c->isForwardGear = true;
    c->apply_gas = true;
    // Gas releases the brake here and ApplyBreak releases the gas, so the last of these two pedals
    // pressed wins.
    c->apply_brakes = false;
}

void GameController::AccelerationStop() {
    CarController* c = carscript.get();
    if (!Constants::gameStart || !c) return;
    c->apply_gas = false;
}

void GameController::ReverseStart() {
    CarController* c = carscript.get();
    if (!Constants::gameStart || !c) return;
    c->apply_gas = true;
    // Reverse is the same gas flag with the forward gear off.
    c->isForwardGear = false;
}

void GameController::ReverseStop() {
    CarController* c = carscript.get();
    if (!Constants::gameStart || !c) return;
    c->apply_gas = false;
    // The gear stays in reverse after release; AccelerationStart is what selects forward again.
    c->isForwardGear = false;
}

void GameController::ApplyBreak() {
    CarController* c = carscript.get();
    if (!Constants::gameStart || !c) return;
    c->apply_brakes = true;
    c->apply_gas = false;
}

void GameController::RemoveBreak() {
    CarController* c = carscript.get();
    if (!Constants::gameStart || !c) return;
    c->apply_brakes = false;
}

// gearno is a step in a fixed chain, not a gear of the car: 1 to 2 here, 2 to 3 in GearNeutral, 3
// to 0 in GearForward. A button pressed out of turn just clicks. These handlers change the
// indicator and do not touch the CarController.
void GameController::GearBack() {
    click();
    if (gearno != 1) return;
    set_active(geardown, false);
    set_active(gearup, true);
    set_active(gearNeutral, false);
    gearno = 2;
}

void GameController::GearNeutral() {
    click();
    if (gearno != 2) return;
    set_active(gearup, true);
    set_active(geardown, false);
    set_active(gearNeutral, false);
    gearno = 3;
}

void GameController::GearForward() {
    click();
    if (gearno != 3) return;
    set_active(gearup, false);
    set_active(geardown, true);
    set_active(gearNeutral, false);
    gearno = 0;
}

void GameController::Headlights() {
    GameObject* car = world().find_with_tag("Maincar");
    // The lights are looked up on each press by tag and child name, so the button follows a change
    // of machine. A machine without that child is left alone.
    Transform* lights = car ? car->transform().find("FrontLights") : nullptr;
    if (lights) lights->game_object().set_active(!lights->game_object().active_self());
}

void GameController::hornclicked() {
    if (SoundManager* s = sound1.get()) s->hornSound();
}

void GameController::ResetBike() {
    // Raises a shared flag and moves nothing itself.
    if (Constants::gameStart) Constants::BikeCrash = true;
}

void GameController::pausebtnClicked() {
    if (!Constants::gameStart) return;
    // Counts pauses up to 2 and holds there, the value MainMenubtnClicked waits for.
    if (Constants::rateuscounter <= 1) ++Constants::rateuscounter;
    Constants::gamePause = true;
    set_active(pausedialog, true);
    click();
    engine().time().set_time_scale(0);
}

void GameController::ResumebtnClicked() {
    set_active(pausedialog, false);
    click();
    engine().time().set_time_scale(1);
}

// Reloads whichever scene is active, so a handler that changes LevelNo must store it before
// calling this.
void GameController::reload_scene() {
    engine().scenes().load(engine().scenes().active_index());
}

void GameController::PauseRestartbtnClicked() {
    start(SteerShow());
    engine().time().set_time_scale(1);
    reload_scene();
    click();
}

void GameController::RestartbtnClicked() {
    click();
    engine().time().set_time_scale(1);
    Prefs& prefs = Prefs::of(engine());
    int level = prefs.get_int(keys::kLevelNo, 0);
    // LevelComp has already raised LevelNo when a finished level is replayed, so the raise is
    // taken back: with levelnumber 3 and a stored 4, 3 is written. When the two agree, as when
    // nothing was raised, the number stays. The test for 1 keeps it from going below 0.
    if (level >= 1 && LevelManager::levelnumber != level) prefs.set_int(keys::kLevelNo, level - 1);
    reload_scene();
}

void GameController::NextLevelBtnClicked() {
    click();
    engine().time().set_time_scale(1);
    // LevelComp has already stored the next number, so a reload is enough. After level 10 the
    // stored value is 11 and no scene is loaded.
    if (Prefs::of(engine()).get_int(keys::kLevelNo, 0) <= 10) reload_scene();
}

void GameController::MainMenubtnClicked() {
    click();
    // After two or more pauses the first press opens the rating dialog instead of leaving. The
    // counter returns to 0, so a second press goes on to scene 0.
    if (Constants::rateuscounter == 2) {
        set_active(rateusdialoge, true);
        engine().time().set_time_scale(1);
        Constants::rateuscounter = 0;
        return;
    }
    start(SteerShow());
    engine().time().set_time_scale(1);
    engine().scenes().load(0);
}

// Like the three handlers after it, this closes its dialog and sets the time scale to 1, which
// ends any freeze the dialog was shown under.
void GameController::ObjectiveDialogeOff() {
    click();
    set_active(ObjectiveDialoge, false);
    engine().time().set_time_scale(1);
}
void GameController::StopTrainDialoge() {
    click();
    set_active(stopdialoge, false);
    engine().time().set_time_scale(1);
}
void GameController::LiftFromTrain() {
    click();
    set_active(liftFromtrain, false);
    engine().time().set_time_scale(1);
}
void GameController::LiftFromStation() {
    click();
    set_active(liftFromStation, false);
    engine().time().set_time_scale(1);
}

// Callers start this without awaiting it, and it changes no game state.
Sequence GameController::SteerShow() {
    debug_log().info("GameController: steering shown soon");
    co_await seconds(2);
    debug_log().info("GameController: steering shown");
}

void VehicleManager::describe(Describe<VehicleManager>& d) {
    d.field("cam", &VehicleManager::cam)
        .field("controllers", &VehicleManager::controllers)
        .method("GetVehicle", &VehicleManager::GetVehicle);
}

void VehicleManager::GetVehicle(std::string name) {
    Transform* child = transform().find(name);
    // An unknown name leaves the tag, camera and pedals as they were.
    if (!child) {
        debug_log().error("VehicleManager: no machine \"" + name + "\" under " +
                          game_object().path());
        return;
    }
    GameObject& machine = child->game_object();
    // The tag must be set as well as the references, since Headlights and GetCarController find
    // the machine by it.
    machine.set_tag("Maincar");
    if (cam) cam->SetDefaultCamPos(Ref<GameObject>(&machine));
    // This also releases the gas of the machine driven until now.
    if (controllers) controllers->SetControllers(Ref<GameObject>(&machine));
}

}  // namespace bw
