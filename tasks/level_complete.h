// LevelComplete: the task trigger of the bridge levels. Each instance sits on a trigger
// volume of a level site; every collider that enters is examined by its tag and by the
// selected level: the car reaching its destination (levels 1 and 10), delivered materials
// (counted for the submit check), a carried load or the drill reaching its spot ("racks":
// level 2's three holes, the three placements of levels 3, 5, 6 and 8, each advanced by the
// hook's pick-up count), the level's ending (an authored object shown for 6 s), and the
// completion sequence `complete`, which fades the camera, shows the completion (or rate-us)
// dialog, unlocks the next level in the progress record and shows interstitial 6.
//
// A collider counts only while it is active and enabled: one hidden by an earlier callback
// of the same physics step (a placed piece) does not enter another spot. A material piece
// counts once per scene, however often it enters.
#pragma once

#include <vector>

#include "platform/core/describe.h"
#include "progress/game_data.h"

namespace bw {

class Collider;
class Image;

class LevelComplete : public Component {
public:
    // Counters shared by every instance; reset when the level is set up or an instance starts.
    static inline int levelTwoCount = 0;
    static inline int stone = 0;
    static inline int wood = 0;
    static inline int sand = 0;
    static inline int rock = 0;
    static inline int brick = 0;
    static inline int pipe = 0;

    Ref<GameObject> levelOneEndingCamera;
    Ref<GameObject> levelTwoParkingOne, levelTwoParkingTwo, levelTwoParkingThree;
    Ref<GameObject> holeOne, holeTwo, holeThree;
    bool levelTwoOnce = false, levelTwoTwice = false, levelTwoThrice = false;
    Ref<GameObject> drillerObject;
    Ref<GameObject> towerCraneControls;
    Ref<GameObject> levelFourParkingOne, levelFourParkingTwo, levelFourParkingThree;
    Ref<GameObject> hideArrow, hideMaterial;
    Ref<GameObject> levelSevenParkingOne, levelSevenParkingTwo, levelSevenParkingThree;
    Ref<GameObject> levelNineParkingOne, levelNineParkingTwo, levelNineParkingThree;
    Ref<GameObject> hideArrowFive;
    Ref<GameObject> levelSixParkingOne, levelSixParkingTwo, levelSixParkingThree;
    Ref<GameObject> craneRoad, placedRoadOne, placedRoadTwo;
    Ref<GameObject> levelSixEnding;
    Ref<GameObject> craneCounter, placedCounterOne, placedCounterTwo;
    Ref<GameObject> craneRoof, placedRoofOne, placedRoofTwo;
    Ref<GameObject> cranePillar, placedPillarOne, placedPillarTwo;
    Ref<GameObject> pickThisPillar;
    Ref<GameObject> sbmt_btn;
    Ref<GameObject> dialog_cmplt, dialog_fail;
    Ref<GameObject> sound_GP;
    Ref<GameObject> image_bg;
    Ref<Image> img;
    Ref<GameObject> levelFourEnding, levelSevenEnding, levelNineEnding;
    std::vector<Ref<GameObject>> hideLevelNine;
    bool cementOnce = false;
    bool drill = false;
    LevelModelFly currentLevelModel;

    /// The completion sequence (fade, dialog, unlock, interstitial 6).
    Sequence complete();
    /// Waits 5 s, then runs `complete`.
    Sequence CompleteLevelOne();
    /// Starts `complete`.
    void CompleteLevelFour();
    /// Level 2: the drill spins 3 s, then the crane's controls and the next spot come back.
    Sequence DrillHole();
    /// Level 6's ending: the hidden set, the ending object, `complete` 6 s later.
    Sequence LevelSixEnding();
    /// Level 8's ending: the ending object, the machine hidden, `complete` 6 s later.
    void ShowLevelFourEnding();
    /// Levels 2 and 3: the hidden set, the ending object, `complete` 6 s later.
    void ShowLevelSevenEnding();
    /// Level 5: the hidden set, the ending object, `complete` 6 s later.
    void ShowLevelNineEnding();

    static void describe(Describe<LevelComplete>& d);

    void on_trigger_enter(Collider& other) override;

protected:
    void on_start() override;
    void update() override;

private:
    void count_material(GameObject& piece, int& counter, float fill_step);
    void place_rack();
    void drill_spot(bool& handled, const Ref<GameObject>& spot);
    void hide_set();
    /// False when `piece` was delivered before in this level.
    static bool first_delivery(GameObject& piece);
    static inline std::vector<Ref<GameObject>> counted_;
};

}  // namespace bw
