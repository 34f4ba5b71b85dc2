#include "game/game_types.h"
#include "tasks/level_complete.h"

namespace bw {

void register_tasks_types() {
    types().add<LevelComplete>("LevelComplete");
}

}  // namespace bw
