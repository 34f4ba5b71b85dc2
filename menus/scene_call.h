// SceneCall: the buttons of the older flow's menu scenes ("MainMenu", "levelSelection",
// "Vehicle_Selection", "Control_Selection"). Each operation lifts the global audio pause
// (sound paused by a pause dialog plays again); scene changes load by name and first
// restore time scale 1. The controls choice ("Steering" or "Button") goes into
// Gameconstant.controls and lasts until the application ends.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class SceneCall : public Component {
public:
    Ref<GameObject> img_btn;   ///< picture of the button controls (Animation with "up")
    Ref<GameObject> img_ster;  ///< picture of the steering-wheel controls (Animation with "up")
    Ref<GameObject> loading;   ///< the loading panel (myScript loads the level scene when shown)

    void MainMenucall();
    void MainMenucallPause();
    void MainMenucallComplete();
    void MainMenucallFail();
    void LevelSelectioncall();
    void LevelSelectioncallComplete();
    void VehicleSelectionCall();
    void ControlSceneCall();
    void GamePlaycall();
    void butncntrl();
    void stercntrl();
    void tiltcntrl();

    static void describe(Describe<SceneCall>& d);

protected:
    void on_start() override;

private:
    void resume_audio();
    void go_to(const char* scene);
};

}  // namespace bw
