/*
 * Attaches its object to the tagged machine once, at start; later machines are not followed.
 */
#include "tasks/pointer_check.h"

#include "platform/core/world.h"

namespace bw {

void pointerCheck::on_start() {
    if (GameObject* machine = world().find_with_tag("Maincar"))
        transform().set_parent(&machine->transform(), true);
}

}  // namespace bw
