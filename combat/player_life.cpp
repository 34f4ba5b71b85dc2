/*
 * Shrinks the player's life bar while the shared BikeCrash flag is set and reports the level as
 * failed once it reaches zero. Update counts a crash and starts the recovery, which later clears
 * the flag and re-arms the count.
 */
#include "combat/player_life.h"

#include <algorithm>

#include "gameplay/constants.h"
#include "gameplay/game_complete_script.h"
#include "platform/ui/graphics.h"

namespace bw {

void PlayerLife::describe(Describe<PlayerLife>& d) {
    d.field("playerlife", &PlayerLife::playerlife)
        .field("lifes", &PlayerLife::lifes)
        .field("gamecond", &PlayerLife::gamecond)
        .field("prevscale", &PlayerLife::prevscale)
        .field("endLife", &PlayerLife::endLife)
        .field("done", &PlayerLife::done)
        .method("DecreaseLife", &PlayerLife::DecreaseLife);
}

void PlayerLife::update() {
    Image* bar = playerlife.get();
    if (!bar) return;
    Transform& t = bar->transform();
    if (Constants::BikeCrash) {
        // BikeCrash stays set for many frames; `done` makes them count as one crash.
        if (!done) {
            done = true;
            ++lifes;
            start(recover());
        }
        // The first crash lets the bar fall to 0.75, the second to 0.5. At the fourth the floor is
        // exactly 0, and the clamp lands on it, so the equality test below can succeed.
        const float floor = 1.0f - 0.25f * static_cast<float>(lifes);
        t.set_local_scale({std::clamp(t.local_scale().x - 0.01f, floor, 1.1f), 1, 1});
    }
    if (t.local_scale().x == 0.0f && !endLife) {
        endLife = true;
        if (GameCompleteScript* g = gamecond.get()) g->LevelFail();
    }
}

Sequence PlayerLife::recover() {
    co_await seconds(kRecovery);
    Constants::BikeCrash = false;
    done = false;
}

}  // namespace bw
