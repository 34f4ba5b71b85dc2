// DrillerWorking: the driller excavator's drilling task. Nothing happens unless the driller
// is the "Maincar". Its first entry into a "park" marker shows the drill button and plays
// the drilling prompt; every "park" entry hides the start marker (child 0 of "MainParking")
// and the entered marker. Entering the stone's work zone (tag "stone") with the button
// shown starts a 10 s countdown that leaving the zone cancels; at its end the button goes
// and the driller's return marker (child 0 of "drillerparking") shows. The next "park"
// entry then shows the start marker again, untags the driller and hands the player over to
// "Cutterexcavator". The button only plays the drill bit's animation; the countdown runs
// whether it is held or not.
//
// Objects found by name at start: "MainParking", "drillerparking", "DustStorm".
#pragma once

#include "platform/core/describe.h"

namespace bw {

class VehicleManager;

class DrillerWorking : public Component {
public:
    Ref<GameObject> drillbtn;    ///< the drill button, hidden until first parked
    Ref<GameObject> drillVerma;  ///< the drill bit; its first clip is the drilling motion
    bool drillbtnPress = false;  ///< the drill button is held (read by BridgeDrilling)
    bool drillingdone = false;
    Ref<VehicleManager> vehicle;
    Ref<GameObject> Mainparking, drillerparking;
    Ref<GameObject> dilldialoge, drivedialoge;  ///< prompts with the clip "dialogeAnimation"
    bool done = false, done1 = false;           ///< prompt played, button shown
    Ref<GameObject> particles;                  // found by name, read by nothing
    bool playparticles = false;                 // in the stone's zone, read by nothing

    void DrillButtonPress();
    void DrillButtonRelease();
    /// 10 s in the work zone, then the return marker.
    Sequence MoveToNextTask();

    static void describe(Describe<DrillerWorking>& d);

    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

protected:
    void on_start() override;

private:
    float drilsec = 10;  // seconds in the work zone that finish the drilling
};

}  // namespace bw
