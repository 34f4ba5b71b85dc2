// GameController: the on-screen driving buttons (pedals, gear indicator, horn, headlights)
// and the older flow's pause, restart, next-level and main-menu buttons. It writes the
// pedal flags of the CarController of the machine tagged "Maincar".
//
// VehicleManager: hands control to another machine (a child of its object, by name):
// tags it "Maincar", points the cameras at it and moves the pedals to it.
#pragma once

#include <string>

#include "platform/core/describe.h"

namespace bw {

class CarController;
class CameraController;
class SoundManager;

class GameController : public Component {
public:
    Ref<GameObject> pausedialog;
    Ref<GameObject> rateusdialoge;
    Ref<CarController> carscript;
    Ref<SoundManager> sound1;
    Ref<GameObject> gearup;
    Ref<GameObject> geardown;
    Ref<GameObject> gearNeutral;
    Ref<GameObject> ObjectiveDialoge;
    Ref<GameObject> stopdialoge;
    Ref<GameObject> liftFromtrain;
    Ref<GameObject> liftFromStation;
    Ref<GameObject> horn;

    void GetCarController();
    /// The pedals drive `machine` from now on; the machine left behind lets go of its gas.
    void SetControllers(Ref<GameObject> machine);
    void AccelerationStart();
    void AccelerationStop();
    void ReverseStart();
    void ReverseStop();
    void ApplyBreak();
    void RemoveBreak();
    void GearBack();
    void GearNeutral();
    void GearForward();
    void Headlights();
    void hornclicked();
    void ResetBike();
    void pausebtnClicked();
    void ResumebtnClicked();
    void PauseRestartbtnClicked();
    void RestartbtnClicked();
    void NextLevelBtnClicked();
    void MainMenubtnClicked();
    void ObjectiveDialogeOff();
    void StopTrainDialoge();
    void LiftFromTrain();
    void LiftFromStation();
    Sequence SteerShow();
    int gear_step() const { return gearno; }

    static void describe(Describe<GameController>& d);

protected:
    void on_start() override;

private:
    void click();
    void reload_scene();
    int gearno = 1;
};

class VehicleManager : public Component {
public:
    Ref<CameraController> cam;
    Ref<GameController> controllers;

    void GetVehicle(std::string name);

    static void describe(Describe<VehicleManager>& d);
};

}  // namespace bw
