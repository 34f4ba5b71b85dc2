// hookAttach: the hook of the tower crane and of the mobile crane. In the crane levels
// (3, 5, 6 and 8) a touch of the free hook picks up the next piece: the level's hanging
// piece is shown on the hook, `count` advances and the drop zone for that piece (1, 2, 3)
// is shown; in level 8 the operated machine's guidance arrow turns to it and the piece
// lying at the pick-up spot is hidden. The hook is then busy (`once`) until the level's
// placement step (LevelComplete) sets the piece down and frees it.
//
// The hook's trigger volume is a trigger collider on this object. Only colliders that enter
// it count: a solid collider of the hook's own body entering someone else's trigger (the
// hanging piece reaching its drop zone) reaches this component too and is ignored.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class hookAttach : public Component {
public:
    /// Pieces picked up in this level; 0 at start.
    static inline int count = 0;
    /// A piece hangs on the hook.
    static inline bool once = false;

    Ref<GameObject> roof1, roof2;      ///< level 8: hanging piece, piece at the pick-up spot
    Ref<GameObject> towerRoofOne;      ///< level 5: hanging piece
    Ref<GameObject> towerRoofTwo;      ///< unused
    Ref<GameObject> towerCounterOne;   ///< level 3: hanging piece
    Ref<GameObject> blocks1, blocks2;  ///< unused
    Ref<GameObject> parkingOne, parkingTwo, parkingThree;  ///< level 8 drop zones
    Ref<GameObject> parkingOneLevelSeven, parkingTwoLevelSeven,
        parkingThreeLevelSeven;                                                       ///< level 3
    Ref<GameObject> parkingOneLevelNine, parkingTwoLevelNine, parkingThreeLevelNine;  ///< level 5
    Ref<GameObject> levelSixParkingOne, levelSixParkingTwo, levelSixParkingThree;     ///< level 6
    Ref<GameObject> towerCraneRoad;  ///< level 6: hanging piece

    static void describe(Describe<hookAttach>& d);

    void on_trigger_enter(Collider& other) override;

protected:
    void on_start() override;

private:
    /// Shows `hanging`, marks the hook busy, counts the piece and shows its drop zone.
    GameObject* pick_up(const Ref<GameObject>& hanging, const Ref<GameObject>& one,
                        const Ref<GameObject>& two, const Ref<GameObject>& three);
};

}  // namespace bw
