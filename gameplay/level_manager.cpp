/*
 * Starts a level from the stored level number. on_start sends the banner in, shows the level's
 * content and requests its machine, while the banner continues by itself through tween callbacks:
 * move_in leads to MoveBack, and that to PlayObjectiveDialoge. The countdown is a separate path,
 * in which StartCountMethod starts DisableGo and that sets the game running.
 */
#include "gameplay/level_manager.h"

#include <filesystem>

#include "gameplay/constants.h"
#include "gameplay/game_controller.h"
#include "gameplay/gameconstant.h"
#include "platform/anim/animation.h"
#include "platform/store/prefs.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphics.h"
#include "progress/persistent_keys.h"

namespace bw {

void LevelManager::describe(Describe<LevelManager>& d) {
    d.field("EnemyBike", &LevelManager::EnemyBike)
        .field("EnemyBike1", &LevelManager::EnemyBike1)
        .field("EnemyBike2", &LevelManager::EnemyBike2)
        .field("maincam", &LevelManager::maincam)
        .field("StartCount", &LevelManager::StartCount)
        .field("names", &LevelManager::names)
        .field("plan", &LevelManager::plan)
        .static_field("levelnumber", &LevelManager::levelnumber)
        .field("objectivedialoge", &LevelManager::objectivedialoge)
        .static_field("play", &LevelManager::play)
        .field("adjustCamDistance", &LevelManager::adjustCamDistance)
        .field("vehicle", &LevelManager::vehicle)
        .method("StartCountMethod", &LevelManager::StartCountMethod)
        .method("DisableGo", &LevelManager::DisableGo)
        .method("MoveBack", &LevelManager::MoveBack)
        .method("PlayObjectiveDialoge", &LevelManager::PlayObjectiveDialoge);
}

// Levels without a machine, such as 6 to 10, give an empty string, which makes on_start skip the
// GetVehicle call.
std::string LevelManager::vehicle_of_level(int level) {
    switch (level) {
        case 1:
        case 5:
            return "Drillerexcavator";
        case 2:
        case 4:
            return "blowerTruck";
        case 3:
            return "crane2";
        default:
            return {};
    }
}

void LevelManager::awake() {
    Gameconstant::selectedlevel = 1;
}

void LevelManager::on_start() {
    // Runs before the range check, so the banner slides and levelnumber is recorded even for a
    // level that has nothing to show, such as the default 0.
    move_in();
    const int level = Prefs::of(engine()).get_int(keys::kLevelNo, 0);
    levelnumber = level;
    if (level < 1 || level > 10) {
        debug_log().warning("LevelManager: \"LevelNo\" is " + std::to_string(level) +
                            ", no level to show");
        return;
    }
    if (Transform* content = transform().child(level - 1)) {
        content->game_object().set_active(true);
    } else {
        debug_log().error("LevelManager: " + game_object().path() + " has no content for level " +
                          std::to_string(level));
    }
    // Reached even when the content child is missing; that case is only logged.
    const std::string machine = vehicle_of_level(level);
    if (!machine.empty() && vehicle) vehicle->GetVehicle(machine);
}

void LevelManager::move_in() {
    debug_log().info("LevelManager: level banner in");
    GameObject* banner = world().find("Names");
    if (!banner) {
        debug_log().error("LevelManager: no object \"Names\" for the level banner");
        return;
    }
    Sp = Ref<Image>(banner->get_component<Image>());
    const int level = Prefs::of(engine()).get_int(keys::kLevelNo, 0);
    // The sprite is the resource "Names/l<n>": the picture assets/resources/Names/l<n>.png.
    const std::string sprite = "resources/Names/l" + std::to_string(level);
    const auto& dir = engine().resources().assets_dir();
    std::error_code ec;
    if (Image* image = Sp.get()) {
        // A missing picture leaves the banner's current sprite in place. The error code overload
        // reports a failed check as false instead of throwing.
        if (std::filesystem::is_regular_file(dir / (sprite + ".png"), ec)) {
            image->sprite = UiAsset{sprite};
        } else {
            debug_log().warning("LevelManager: no banner picture \"" + sprite + "\"");
        }
    }
    // The next step is given by method name, so renaming MoveBack means changing this string and
    // the one in describe. Without a banner the function has already returned, and the objective
    // dialog isn't played from here.
    Tween::move_local_x(*banner, 7.06f, 2.5f, &game_object(), "MoveBack");
}

void LevelManager::MoveBack() {
    // Sp is empty when the banner has no Image, so the object is then looked up by name again.
    GameObject* banner = Sp ? &Sp->game_object() : world().find("Names");
    if (banner) Tween::move_local_x(*banner, -800.9f, 1.5f, &game_object(), "PlayObjectiveDialoge");
}

void LevelManager::PlayObjectiveDialoge() {
    debug_log().info("LevelManager: objective dialog");
    Animation* animation =
        objectivedialoge ? objectivedialoge->get_component<Animation>() : nullptr;
    if (animation) {
        animation->Play("dialogeAnimation");
    } else {
        debug_log().error("LevelManager: the objective dialog has no Animation");
    }
}

Sequence LevelManager::StartCountMethod() {
    // DisableGo runs alongside this sequence, so the two one-second waits overlap instead of
    // adding up to two.
    start(DisableGo());
    co_await seconds(1);
}

Sequence LevelManager::DisableGo() {
    co_await seconds(1);
    if (StartCount)
        if (Transform* go = StartCount->transform().child(3)) go->game_object().set_active(false);
    // The game is set running even if StartCount or its fourth child is missing.
    Constants::gameStart = true;
    engine().time().set_time_scale(1);
    debug_log().info("LevelManager: go (" + std::to_string(++strtcount) + ")");
}

}  // namespace bw
