/*
 * Turns the delivered material counts into completions and failures. A press of the button reaches
 * submit, which asks judge for the outcomes and starts one sequence for each, all running side by
 * side. The counts are static and read at the moment of the press, so later deliveries do not
 * change the result.
 */
#include "tasks/submitted.h"

#include "gameplay/gameconstant.h"
#include "platform/services/services.h"
#include "tasks/level_complete.h"
#include "tasks/level_ending.h"

namespace bw {

void Submitted::describe(Describe<Submitted>& d) {
    d.field("dialog_cmplt", &Submitted::dialog_cmplt)
        .field("dialog_fail", &Submitted::dialog_fail)
        .field("sound_GP", &Submitted::sound_GP)
        .field("image_bg", &Submitted::image_bg)
        .field("currentLevelModel", &Submitted::currentLevelModel)
        .method("submit", &Submitted::submit)
        .method("complete", &Submitted::complete)
        .method("fail", &Submitted::fail);
}

void Submitted::awake() {
    fetch_current_level(currentLevelModel);
}

std::vector<bool> Submitted::judge(int level) {
    std::vector<bool> v;
    auto rule = [&](bool applies, int have, int enough) {
        // A material that does not apply or was not delivered adds no entry, rather than a
        // failure. In level 1, 10 wood and 1 rock give true, then false.
        if (!applies || have < 1) return;
        v.push_back(have >= enough);
    };
    rule(true, LevelComplete::wood, 10);
    rule(level == 3, LevelComplete::sand, 2);
    rule(true, LevelComplete::rock, 2);
    rule(true, LevelComplete::brick, 15);
    rule(true, LevelComplete::pipe, 8);
    rule(level == 9, LevelComplete::sand, 3);
    return v;
}

void Submitted::submit() {
    // A judged delivery is final: a second press while the ending runs starts nothing more.
    if (judged_) return;
    const std::vector<bool> outcomes = judge(Gameconstant::selectedlevel);
    // With nothing delivered the press is not used up: `judged_` stays false and the button can be
    // tried again.
    if (outcomes.empty()) return;
    judged_ = true;
    for (bool completes : outcomes)
        start(completes ? complete() : fail());
}

void Submitted::end_of_level() {
    set_active(sound_GP, false);
    hide_player_machine(world());
    set_active(image_bg, false);
}

Sequence Submitted::complete() {
    co_await darken_and_clear(engine());
    show_completion_dialog(*this, dialog_cmplt);
    end_of_level();
    unlock_next_level(currentLevelModel);
    Services::of(engine()).ads_show_interstitial(6);
}

Sequence Submitted::fail() {
    co_await darken_and_clear(engine());
    set_active(dialog_fail, true);
    end_of_level();
    Services::of(engine()).ads_show_interstitial(6);
}

}  // namespace bw
