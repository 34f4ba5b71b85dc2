/*
 * Publishes and resets state that CheckInAir and GameController share without holding references
 * to each other. The values are static, so they outlive a scene until a Constants component starts
 * and clears them.
 */
#include "gameplay/constants.h"

#include "platform/core/log.h"

namespace bw {

void Constants::describe(Describe<Constants>& d) {
    d.static_field("gamePause", &Constants::gamePause)
        .static_field("rateuscounter", &Constants::rateuscounter)
        .static_field("BikeCrash", &Constants::BikeCrash)
        .static_field("wrongwaycheck", &Constants::wrongwaycheck)
        .static_field("enemyhit", &Constants::enemyhit)
        .static_field("enemyremoved", &Constants::enemyremoved)
        .static_field("AllcoinPicked", &Constants::AllcoinPicked)
        .static_field("dialogeanimCompletion", &Constants::dialogeanimCompletion)
        .static_field("gameplaynow", &Constants::gameplaynow)
        .static_field("laps", &Constants::laps)
        .static_field("tutorial", &Constants::tutorial)
        .static_field("gameStart", &Constants::gameStart);
}

void Constants::on_start() {
    gamePause = false;
    rateuscounter = 0;
    BikeCrash = false;
    wrongwaycheck = false;
    enemyhit = false;
    enemyremoved = false;
    AllcoinPicked = false;
    dialogeanimCompletion = false;
    gameplaynow = false;
    // CheckInAir counts from here; a leftover 3 would let the first finish contact end the race.
    laps = 0;
    tutorial = false;
    // The one flag that starts true: while it is false, GameController ignores the pedals, the
    // pause button and ResetBike.
    gameStart = true;
    debug_log().info(std::string("Constants: gameStart ") + (gameStart ? "true" : "false"));
}

}  // namespace bw
