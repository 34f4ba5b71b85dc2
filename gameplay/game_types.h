// Registration of every game component type, by subsystem.
#pragma once

namespace bw {

void register_progress_types();
void register_menus_types();
void register_gameplay_types();
void register_vehicles_types();
void register_machines_types();
void register_tasks_types();
void register_combat_types();

/// Registers every game type (idempotent); call once before loading game scenes.
void register_game_types();

}  // namespace bw
