// CheckInAir: on the vehicle of the older racing template. It picks up coins (tag "coin")
// it drives through, counts laps at the finish line (tag "finish") and ends the race there:
// the first three finish contacts count laps; from the fourth on the finish is passed when
// the vehicle is not going the wrong way and no coin and no "enemy1" is left. A passed
// finish completes the level; in level 1 ("LevelNo") a finish that is not passed fails it.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class GameCompleteScript;
class SoundManager;

class CheckInAir : public Component {
public:
    bool enter = false;  // not used
    Ref<GameCompleteScript> gamecond;
    bool done = false;                                ///< cleared at start, not read
    Ref<GameObject> coinspotlight, directionalright;  // not used
    Ref<SoundManager> sound;

    static void describe(Describe<CheckInAir>& d);

    void on_trigger_enter(Collider& other) override;

protected:
    void on_start() override;
    void update() override;
};

}  // namespace bw
