/*
 * Polls the world each frame and latches the results in the static flags of Constants; a finish
 * contact later combines those flags with the lap count and wrongwaycheck. The verdict goes to
 * gamecond, which ends the level.
 */
#include "gameplay/check_in_air.h"

#include "gameplay/constants.h"
#include "gameplay/game_complete_script.h"
#include "gameplay/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/store/prefs.h"
#include "progress/persistent_keys.h"

namespace bw {

void CheckInAir::describe(Describe<CheckInAir>& d) {
    d.field("enter", &CheckInAir::enter)
        .field("gamecond", &CheckInAir::gamecond)
        .field("done", &CheckInAir::done)
        .field("coinspotlight", &CheckInAir::coinspotlight)
        .field("directionalright", &CheckInAir::directionalright)
        .field("sound", &CheckInAir::sound);
}

void CheckInAir::on_start() {
    done = false;
}

void CheckInAir::update() {
    // This code sets both flags but does not clear them; Constants::on_start does that.
    if (!world().find_with_tag("enemy1")) Constants::enemyremoved = true;
    if (!world().find_with_tag("coin")) Constants::AllcoinPicked = true;
}

void CheckInAir::on_trigger_enter(Collider& other) {
    GameObject& o = other.game_object();
    if (o.compare_tag("coin")) {
        if (SoundManager* s = sound.get()) s->playClickSound();
        o.set_active(false);
    }
    if (!o.compare_tag("finish")) return;
    // laps goes 0, 1, 2, 3 over three contacts and then stays at 3.
    if (Constants::laps <= 2) {
        ++Constants::laps;
        return;
    }
    const bool passed =
        !Constants::wrongwaycheck && Constants::enemyremoved && Constants::AllcoinPicked;
    GameCompleteScript* g = gamecond.get();
    if (!g) return;
    if (passed) {
        g->LevelComp();
    } else if (Prefs::of(engine()).get_int(keys::kLevelNo, 0) == 1) {
        // In other levels, or with no stored number, an unpassed finish changes nothing and can be
        // tried again.
        g->LevelFail();
    }
}

}  // namespace bw
