#include "tasks/repair_road.h"

#include "gameplay/gameconstant.h"
#include "gameplay/look_at.h"
#include "platform/physics/collider.h"
#include "platform/services/services.h"
#include "platform/ui/graphics.h"
#include "tasks/level_ending.h"

namespace bw {

void RepairRoad::describe(Describe<RepairRoad>& d) {
    d.field("sound_GP", &RepairRoad::sound_GP)
        .field("once", &RepairRoad::once)
        .field("count", &RepairRoad::count)
        .field("levelCompleteDialog", &RepairRoad::levelCompleteDialog)
        .field("totalPlayed", &RepairRoad::totalPlayed)
        .field("LevelCompleteSound", &RepairRoad::LevelCompleteSound)
        .field("allSources", &RepairRoad::allSources)
        .field("LookAtScript", &RepairRoad::LookAtScript)
        .field("ObjPanel", &RepairRoad::ObjPanel)
        .field("Objtext", &RepairRoad::Objtext)
        .field("z", &RepairRoad::z)
        .field("currentLevelModel", &RepairRoad::currentLevelModel)
        .method("complete", &RepairRoad::complete)
        .method("MuteSound", &RepairRoad::MuteSound);
}

int RepairRoad::pieces_for_level(int level) {
    switch (level) {
        case 7:
            return 48;
        case 9:
            return 140;
        default:
            return 0;
    }
}

void RepairRoad::on_start() {
    fetch_current_level(currentLevelModel);
    z = 0;
}

void RepairRoad::on_trigger_enter(Collider& other) {
    GameObject& piece = other.game_object();
    if (piece.is_destroyed() || !(piece.compare_tag("repair") || piece.compare_tag("paint")))
        return;
    // The piece goes at the end of the frame; untagged now, it cannot count again before
    // that (another collider of the tool, or a later physics step of the same frame).
    piece.set_tag("Untagged");
    world().destroy(&piece);
    ++count;
}

void RepairRoad::update() {
    // Several pieces may enter within one frame and carry the count past the level's
    // number, so the level completes at or above it.
    const int needed = pieces_for_level(Gameconstant::selectedlevel);
    if (needed > 0 && count >= needed && !once) {
        once = true;
        start(complete());
    }
}

Sequence RepairRoad::complete() {
    co_await darken_and_clear(engine());
    show_completion_dialog(*this, levelCompleteDialog);
    set_active(sound_GP, false);
    // The tool carrying this component is part of the machine: hiding the machine ends this
    // sequence at its next wait, so the rest of this step still runs.
    hide_player_machine(world());
    unlock_next_level(currentLevelModel);
    Services::of(engine()).ads_show_interstitial(6);
}

void RepairRoad::MuteSound() {
    allSources.clear();
    for (AudioSource* s : world().find_components<AudioSource>()) {
        allSources.emplace_back(s);
        s->set_enabled(false);
    }
    if (AudioSource* jingle = LevelCompleteSound.get()) {
        jingle->set_enabled(true);
        jingle->Play();
    }
}

}  // namespace bw
