// PlayerLife: the player's health in the older shooting and racing levels, shown by a bar
// whose local x scale is the health (1 = full). Each crash (Constants.BikeCrash, raised by
// the reset button) costs a quarter: the bar falls by 0.01 a frame down to 1 - 0.25 x the
// crashes so far, and crash reports during the 5.5 s that follow are not counted. When the
// bar is empty (the fourth crash) the level fails, once.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class GameCompleteScript;
class Image;

class PlayerLife : public Component {
public:
    Ref<Image> playerlife;  ///< the life bar
    int lifes = 0;          ///< crashes counted so far
    Ref<GameCompleteScript> gamecond;
    float prevscale = 0;   // not used
    bool endLife = false;  ///< the failure has been reported
    bool done = false;     ///< the current crash is being handled

    /// Seconds after a crash during which further crash reports do not count.
    static constexpr float kRecovery = 5.5f;

    /// Bound in the scene; does nothing.
    void DecreaseLife() {}

    static void describe(Describe<PlayerLife>& d);

protected:
    void update() override;

private:
    Sequence recover();
};

}  // namespace bw
