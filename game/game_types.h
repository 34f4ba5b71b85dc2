// The game's type registry: one registration function per game folder, each defined in that
// folder's *_types.cpp and listing the folder's own component types. A new game folder adds
// its function here and to register_game_types().
#pragma once

namespace bw {

void register_progress_types();  ///< progress/: record, managers, boot, consent, ads
void register_menus_types();     ///< menus/: main menu, carousels, level grid
void register_gameplay_types();  ///< gameplay/: set-up, managers, driving, sound
void register_vehicles_types();  ///< vehicles/: driving controller, cameras, visuals
void register_machines_types();  ///< machines/: tool input and drivers, hooks, tasks
void register_tasks_types();     ///< tasks/: level completion, deliveries, road work
void register_combat_types();    ///< combat/: gun, projectiles, health, breakable stones

/// Registers every game type (idempotent); call once before loading game scenes.
void register_game_types();

}  // namespace bw
