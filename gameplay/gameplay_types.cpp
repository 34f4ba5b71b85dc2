#include "gameplay/constants.h"
#include "gameplay/game_types.h"
#include "gameplay/gameconstant.h"
#include "gameplay/gameplay_manager.h"
#include "gameplay/level_manager.h"
#include "gameplay/look_at.h"
#include "gameplay/sound_manager.h"

namespace bw {

void register_gameplay_types() {
    types().add<Gameconstant>("Gameconstant");
    types().add<Constants>("Constants");
    types().add<LookAt>("LookAt");
    types().add<GameplayManager>("GameplayManager");
    types().add<LevelManager>("LevelManager");
    types().add<SoundManager>("SoundManager");
}

}  // namespace bw
