// TutorialScript: the first level's tutorial of the older flow, on the player's vehicle.
// Driving into a tutorial marker (tag "cointut": the pick-up hint, "drumtut": the shooting
// hint) while "LevelNo" is 1 destroys the marker, hides the driving controls, halves the
// game's speed and zooms the tutorial camera in; half a second later the main camera goes
// off and the tutorial camera turns to the item, the hint dialog shows for 2 s after 6.5 s,
// then the main camera, the controls and full speed come back.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class SmoothFollow;

class TutorialScript : public Component {
public:
    Ref<GameObject> coinspotlight, directionalright;  // not used
    Ref<GameObject> coinpickDialoge, shootDrumDialoge;
    Ref<GameObject> shootbikersDialoge;  // not used
    Ref<SmoothFollow> target;            ///< the tutorial camera's follow behaviour
    Ref<GameObject> maincam;
    Ref<GameObject> seccam;  // not used
    Ref<GameObject> controls, technometer, nitrobar;
    Ref<GameObject> coin, drumPos;  ///< what the tutorial camera turns to
    Ref<GameObject> enemybike;      // not used
    bool changedistance = false;

    void ControlDisable();
    void ControlEnable();
    void PauseVehicle() {}
    void ResumeVehicle() {}

    static void describe(Describe<TutorialScript>& d);

    void on_trigger_enter(Collider& other) override;

protected:
    void update() override;

private:
    void hint(GameObject& marker, Ref<GameObject> focus, Ref<GameObject> dialog);
    Sequence camera_to(Ref<GameObject> focus, Ref<GameObject> dialog);
    Sequence show_dialog(Ref<GameObject> dialog);
};

}  // namespace bw
