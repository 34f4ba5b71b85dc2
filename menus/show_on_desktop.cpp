/*
 * Deactivates its object on waking when the engine reports the phone platform.
 */
#include "menus/show_on_desktop.h"

#include "platform/core/engine.h"

namespace bw {

void ShowOnDesktop::awake() {
    if (engine().platform() == Platform::phone) game_object().set_active(false);
}

}  // namespace bw
