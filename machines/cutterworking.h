// cutterworking: the cutter excavator's stone-cutting task, run like the driller's (see
// driller_working.h): the first "park" entry shows the cutter button and plays the cutting
// prompt; 10 s in the stone's work zone (tag "stone") with the button shown finish the
// cutting, and leaving the zone cancels the countdown. At the end the big stone goes, the
// cut pieces (children of "PickedStone") fall under physics, the drive-on prompt plays and
// the return marker (child 0 of "cutterparking") shows; the next "park" entry untags the
// cutter, hands the player over to "Dumper" and shows the dumper's marker (child 0 of
// "dumperparking").
//
// Every frame while the cutter is the "Maincar", with s the start size of the "DustStorm"
// particles and the zone meaning "in the work zone":
//   in the zone, button held       s + 0.1 while s <= 25; the disc spins
//   in the zone, button released   nothing
//   out of the zone, button held   the disc spins
//   out of the zone, released      s - 0.3 while s >= 1
// The disc turns about its own x axis by (time scale + 20) degrees a frame, not scaled by
// the frame time, so it spins even while the game is paused.
//
// Objects found by name at start: "DustStorm", "MainParking", "cutterparking",
// "dumperparking", "bigstone", "PickedStone".
#pragma once

#include "platform/core/describe.h"

namespace bw {

class VehicleManager;

class cutterworking : public Component {
public:
    Ref<GameObject> cutterbtn;   ///< the cutter button, hidden until first parked
    Ref<Transform> cutter;       ///< the cutter disc
    Ref<GameObject> particles;   ///< the dust emitter "DustStorm"
    bool playparticles = false;  ///< in the stone's work zone
    bool cutterbtnPress = false;
    bool cuttingdone = false;
    Ref<GameObject> Mainparking, cutterparking, dumperparking;
    Ref<VehicleManager> vehicle;
    Ref<GameObject> bigstone, smallstone;  ///< the uncut stone, the parent of the cut pieces
    Ref<GameObject> cutterdialoge, drivedialoge;
    bool done = false, done1 = false;
    Ref<GameObject> particle;  // read by nothing

    void CutterButtonPress();
    void CutterButtonRelease();
    Sequence MoveToNextTask();

    static void describe(Describe<cutterworking>& d);

    void on_trigger_enter(Collider& other) override;
    void on_trigger_exit(Collider& other) override;

protected:
    void on_start() override;
    void update() override;

private:
    float cuttersec = 10;
};

}  // namespace bw
