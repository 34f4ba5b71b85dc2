// The steps that the bridge levels' endings share (completion and failure sequences of the
// task triggers): the darkening of the screen, the completion or rate-us dialog, and the
// unlock of the next level in the progress record.
#pragma once

#include "platform/core/describe.h"
#include "progress/game_data.h"

namespace bw {

/// The screen darkens and clears again: the fade overlay goes to 1.4 over 5 s (fully dark
/// after 3.6 s), and 2 s on it is added again and fades back to clear over 5 s. Returns
/// after the 2 s, while the second fade runs.
Sequence darken_and_clear(Engine& engine);

/// The completion dialog in levels 1 and 2 and once the player has agreed to rate the game
/// ("Rateus" holds 1); the gameplay manager's rate-us dialog (which leads on to it) otherwise.
void show_completion_dialog(Component& from, const Ref<GameObject>& dialog);

/// The progress record of the level being played, from the game manager; `record` keeps
/// its authored value when there is no game manager (the scene opened on its own).
void fetch_current_level(LevelModelFly& record);

/// Opens the level after the current one when `current` allows it (`unlockNextOnSucces`),
/// saving the record; nothing after the last level or without a game manager.
void unlock_next_level(const LevelModelFly& current);

/// Deactivates the object tagged "Maincar", if one is active.
void hide_player_machine(World& world);

}  // namespace bw
