// The game manager as the menus' source of progress records.
#pragma once

#include "progress/game_manager.h"

namespace bw {

/// The game manager when it and a progress store are there to read records from; null
/// otherwise (the menus then show no records instead of failing).
inline GameManager* menu_records() {
    GameManager* manager = GameManager::Instance();
    return manager && GameDataHandler::Instance() ? manager : nullptr;
}

}  // namespace bw
