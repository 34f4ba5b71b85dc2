/*
 * Publishes the values as static fields, so a Gameconstant component gives access to shared state
 * and holds none itself.
 */
#include "gameplay/gameconstant.h"

namespace bw {

void Gameconstant::describe(Describe<Gameconstant>& d) {
    d.static_field("selectedlevel", &Gameconstant::selectedlevel)
        .static_field("main_menu_add", &Gameconstant::main_menu_add)
        .static_field("controls", &Gameconstant::controls)
        .static_field("restart_add", &Gameconstant::restart_add);
}

}  // namespace bw
