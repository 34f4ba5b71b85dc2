/*
 * A body with the player's tag entering the trigger starts a coroutine, which awaits the screen
 * effect before it changes any object or requests the ad.
 */
#include "gameplay/lvl_fail.h"

#include "platform/physics/collider.h"
#include "platform/services/services.h"
#include "tasks/level_ending.h"

namespace bw {

void lvl_fail::describe(Describe<lvl_fail>& d) {
    d.field("dialog_fail", &lvl_fail::dialog_fail)
        .field("sound_GP", &lvl_fail::sound_GP)
        .method("fail", &lvl_fail::fail);
}

void lvl_fail::on_trigger_enter(Collider& other) {
    if (other.game_object().compare_tag("Maincar")) start(fail());
}

Sequence lvl_fail::fail() {
    // The dialog, the sound and the ad all wait for this await to resume.
    co_await darken_and_clear(engine());
    set_active(dialog_fail, true);
    set_active(sound_GP, false);
    Services::of(engine()).ads_show_interstitial(6);
}

}  // namespace bw
