#include "game/game_types.h"
#include "tasks/arrow_set.h"
#include "tasks/level_complete.h"

namespace bw {

void register_tasks_types() {
    types().add<LevelComplete>("LevelComplete");
    types().add<ArrowSet>("ArrowSet");
}

}  // namespace bw
