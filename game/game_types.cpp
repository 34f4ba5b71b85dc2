/*
 * Puts the registration functions of the game's seven areas behind one call, in fixed order.
 */
#include "game/game_types.h"

namespace bw {

void register_game_types() {
    register_progress_types();
    register_menus_types();
    register_gameplay_types();
    register_vehicles_types();
    register_machines_types();
    register_tasks_types();
    register_combat_types();
}

}  // namespace bw
