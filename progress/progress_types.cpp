#include "gameplay/game_types.h"
#include "progress/game_data_handler.h"
#include "progress/game_manager.h"

namespace bw {

void register_progress_types() {
    types().add<GameDataHandler>("GameDataHandler");
    types().add<GameManager>("GameManager");
}

}  // namespace bw
