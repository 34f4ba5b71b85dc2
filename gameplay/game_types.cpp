/*
 * Provides the single entry point, which calls register_progress_types.
 */
#include "gameplay/game_types.h"

namespace bw {

void register_game_types() { register_progress_types(); }

}  // namespace bw
