#include "game/game_types.h"

namespace bw {

void register_machines_types() {}

}  // namespace bw
