// MixerTruckParking: the concrete mixer truck's level. The component sits on two spot
// objects, each with a visible marker (its MeshRenderer) and a trigger volume: the filling
// spot at the concrete plant and the final spot at the pour point (`finalParking`, shown
// once the drum is full). The truck (tagged "Maincar") entering the filling spot is parked
// on `parkingPosition` (braked, kinematic, controls hidden) while the mixture is filled, and
// released after 8 s with its arrow on the final spot; entering the final spot parks it on
// `parkingPositionTwo`, pours, and 5 s later the ending cut-scene shows and the completion
// sequence runs (rate-us rule, unlock of the next level, interstitial 6).
//
// The statics `once` (filling spot used), `final` (final spot still to reach) and `count`
// (fillings done, 0 or 1) are shared by both spots and set again when the filling spot
// starts, so a reloaded level starts from the beginning. Only the final spot finishes the
// delivery.
#pragma once

#include "platform/core/describe.h"
#include "progress/game_data.h"

namespace bw {

class LookAt;

class MixerTruckParking : public Component {
public:
    static inline bool once = false;
    static inline bool final = true;
    static inline int count = 0;

    Ref<GameObject> sound_GP;
    Ref<GameObject> dialog_cmplt;
    Ref<GameObject> parkingPosition;
    Ref<GameObject> parkingPositionTwo;
    Ref<GameObject> mixerTruck;
    Ref<LookAt> mixerArrow;
    Ref<GameObject> finalParking;
    Ref<GameObject> mixerTruckControls;
    Ref<GameObject> mixtureParticles;
    Ref<GameObject> finalMixtureParticles;
    Ref<GameObject> hidePillars;
    Ref<GameObject> showCutscene;
    LevelModelFly currentLevelModel;

    /// The truck may drive again: filling done, arrow on the final spot (8 s after filling).
    void ReturnControls();
    /// Cut to black: the overlay jumps to 2 and clears over 2 s.
    void fadein();
    /// The overlay clears over 1 s (called just after fadein, so it clears from black).
    void fadeout();
    /// 5 s after the final parking: hides the truck, shows the cut-scene, completes.
    Sequence ShowLevelSixEnding();
    /// The completion sequence.
    Sequence complete();

    static void describe(Describe<MixerTruckParking>& d);

    void on_trigger_enter(Collider& other) override;

protected:
    void on_start() override;

private:
    void park_at(const Ref<GameObject>& marker);
    void hide_marker();
};

}  // namespace bw
