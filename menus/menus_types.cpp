#include "gameplay/game_types.h"
#include "menus/ui_sound_manager.h"

namespace bw {

void register_menus_types() {
    types().add<UISoundManager>("UISoundManager");
}

}  // namespace bw
