// ScoopWorking: what the scoop excavator's bucket holds, and the end of the scoop level.
// The bucket's pose comes from craneworking::ScoopNow: false is the open bucket (it takes a
// load), true the tipped one (it lets the load go).
//
// Every physics step a collider stays in one of the machine's trigger volumes:
//   "sanddheri"           open bucket: a new load of ice is counted (icecount) unless one
//                         is in the bucket; the bucket ice shows at scale 1.5; the pile
//                         wears down (below)
//   "dumperuppercollider" tipped bucket: the ice falls (falling-load effect, DelayCall) and
//                         the stone is dropped as a new object ("scoopstone1")
//   "DropedStone"         open bucket with no stone: the stone is picked up (hidden)
// Pile rule, by icecount and the pile's local scale z:
//   1: while z >= 0.1, y falls by 0.01 and z by 0.05 each step
//   2: while z >= 0.05, the completion trigger shows and the pile goes
//   3: while z >= -0.04, the pile goes
// Every frame, when a ray from the bucket along its forward axis hits a collider, a tipped
// bucket empties itself the same way (the ice first, the stone a frame later).
// Entering: "destination" (by name) plays the cut-scene and then Complete; "water" fails
// the level; a "parking" marker is removed. Complete shows the dialog, hides the gameplay
// sound and the machine, and raises "levelno" to the selected level + 1, never lowering it.
#pragma once

#include <vector>

#include "platform/core/describe.h"

namespace bw {

class GameCompleteScript;
class LevelManager;
class VehicleManager;

class ScoopWorking : public Component {
public:
    static inline bool icepicked = false;  ///< ice is in the bucket
    static inline int icecount = 0;        ///< loads of ice taken so far
    static inline bool stonepicked = false;
    static inline int stonecount = 0;  // raised at each pick-up, read by nothing

    Ref<GameObject> sound_GP;
    Ref<GameObject> dialog_cmplt;
    Ref<GameObject> scoop;  ///< the bucket: the ray's start; child 0 is the falling-load effect
    Ref<GameObject> scoopice, scoopstone;  ///< the loads shown in the bucket
    Ref<GameObject> levelThreeCompleteTrigger;
    Ref<GameCompleteScript> gamecond;
    Ref<GameObject> holeTwo, holeThree, planeTwo, planeThree;  ///< cut-scene set dressing
    Ref<GameObject> cutsceneCamera;
    bool ExcavatorParked = false;  ///< read by the dumper's CheckDropedIce; set by the scene

    // Declared, read by no step.
    bool onceLevelThree = false;
    Ref<GameObject> dropedice, dropedStone;
    bool ScoopDone = false;
    Ref<GameObject> mainparking, scoopparking, dumperparking2, ObjectiveDialoge;
    Ref<VehicleManager> vehicle;
    Ref<GameObject> DumperTruck;
    std::vector<Ref<GameObject>> parkings;
    Ref<LevelManager> levelManager;
    bool done1 = false, done = false;

    /// Waits 1 s, then starts StopParticles with `load`.
    Sequence DelayCall(Ref<GameObject> load);
    /// Shrinks the bucket's load by 1 a step while its world scale y is above 0.5, then
    /// hides it and, a second later, the falling-load effect.
    Sequence StopParticles(Ref<GameObject> load);
    /// The destination's fade and cut-scene; the completion follows 5 s later.
    Sequence ShowCutscene();
    void InvokeLevelComplete();
    Sequence Complete();

    static void describe(Describe<ScoopWorking>& d);

    void on_trigger_enter(Collider& other) override;
    void on_trigger_stay(Collider& other) override;

protected:
    void on_start() override;
    void update() override;

private:
    void wear_pile(GameObject& pile);
    void empty_ice();
    void drop_stone();
};

}  // namespace bw
