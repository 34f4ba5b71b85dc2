/*
 * Common steps for starting and finishing a level, used by LevelComplete. The level record is
 * fetched at start; at the end the screen darkens, a dialog appears and the next level is unlocked
 * through the game manager.
 */
#include "tasks/level_ending.h"

#include "gameplay/gameconstant.h"
#include "gameplay/gameplay_manager.h"
#include "platform/core/world.h"
#include "platform/store/prefs.h"
#include "platform/tween/camera_fade.h"
#include "progress/game_manager.h"
#include "progress/persistent_keys.h"

namespace bw {

Sequence darken_and_clear(Engine& engine) {
    CameraFade& fade = CameraFade::of(engine);
    fade.add_overlay();
    fade.fade_to(1.4f, 5);
    co_await seconds(2);
    fade.add_overlay();
    // The fade back is requested but not awaited, so the caller resumes while the view is still
    // clearing.
    fade.fade_to(0, 5);
}

void show_completion_dialog(Component& from, const Ref<GameObject>& dialog) {
    // Levels 1 and 2 get the dialog regardless; from level 3 on, the rate-us prompt replaces it
    // until kRateus is 1.
    if (Gameconstant::selectedlevel < 3 ||
        Prefs::of(from.engine()).get_int(keys::kRateus, 0) == 1) {
        set_active(dialog, true);
        return;
    }
    auto managers = from.world().find_components<GameplayManager>();
    if (!managers.empty()) managers.front()->ShowRateUs();
}

void fetch_current_level(LevelModelFly& record) {
    GameManager* manager = GameManager::Instance();
    if (manager && manager->levelNo >= 0 && manager->levelNo < manager->GetTotalLevelCount())
        record = manager->GetLevel(manager->levelNo);
}

void unlock_next_level(const LevelModelFly& current) {
    GameManager* manager = GameManager::Instance();
    if (!manager || !current.unlockNextOnSucces) return;
    // With ten levels, levelNo 8 unlocks entry 9, while levelNo 9 gives 10 and stops.
    const int next = manager->levelNo + 1;
    if (next < 0 || next >= manager->GetTotalLevelCount()) return;
    LevelModelFly record = manager->GetLevel(next);
    record.locked = false;
    manager->UpdateLevel(next, record);
}

void hide_player_machine(World& world) {
    if (GameObject* machine = world.find_with_tag("Maincar")) machine->set_active(false);
}

}  // namespace bw
