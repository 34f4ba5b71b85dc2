// LevelManager: starts a level of the older flow. Its object's ten children are the ten
// levels' content (child n-1 for "LevelNo" n). At start it slides the level-number banner
// (the object "Names", sprite "Names/l<n>") in and out, then plays the objective dialog's
// "dialogeAnimation"; it records "LevelNo" in levelnumber, shows the level's content and,
// for levels 1 to 5, hands the player the level's machine through the VehicleManager.
// The authored start countdown ends in StartCountMethod, which sets the game running.
//
// Resources: the banner pictures assets/resources/Names/l1.png ... l10.png. Scene object
// found by name: "Names" (a UI object with an Image; its local x is tweened, 7.06 in over
// 2.5 s, then -800.9 out over 1.5 s).
#pragma once

#include <string>

#include "platform/core/describe.h"

namespace bw {

class Image;
class VehicleManager;

class LevelManager : public Component {
public:
    Ref<GameObject> EnemyBike, EnemyBike1, EnemyBike2, maincam;  // not used
    Ref<GameObject> StartCount;   ///< the start countdown; child 3 is hidden at its end
    Ref<GameObject> names, plan;  // not used
    /// "LevelNo" when the current scene's level started (read by restart).
    static inline int levelnumber = 0;
    Ref<GameObject> objectivedialoge;  ///< carries an Animation with "dialogeAnimation"
    static inline bool play = false;   // not used
    bool adjustCamDistance = false;    // not used
    Ref<VehicleManager> vehicle;

    /// The machine of a level's table ("" for none): 1 and 5 "Drillerexcavator", 2 and 4
    /// "blowerTruck", 3 "crane2".
    static std::string vehicle_of_level(int level);

    /// End of the authored countdown: starts DisableGo, waits 1 s.
    Sequence StartCountMethod();
    /// Waits 1 s; hides child 3 of StartCount; the game runs (Constants.gameStart, time scale 1).
    Sequence DisableGo();
    /// Banner tween callbacks: slide the banner out, then play the objective dialog.
    void MoveBack();
    void PlayObjectiveDialoge();

    static void describe(Describe<LevelManager>& d);

protected:
    /// An older level runs as Gameconstant's selected level 1: the bridge flow's choice,
    /// kept from an earlier game, must not switch bridge-level rules on here.
    void awake() override;
    void on_start() override;

private:
    void move_in();
    int strtcount = 0;
    Ref<Image> Sp;
};

}  // namespace bw
