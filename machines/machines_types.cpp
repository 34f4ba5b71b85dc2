#include "game/game_types.h"
#include "machines/stream_working.h"

namespace bw {

void register_machines_types() {
    types().add<streamWorking>("streamWorking");
}

}  // namespace bw
