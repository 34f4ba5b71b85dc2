// Gameconstant: process-wide values carried from the menus into the gameplay scene.
//
// selectedlevel  current level, 1-based (1..10); set when the gameplay scene starts
// main_menu_add  reserved flag
// controls       steering mode: "Steering" (on-screen wheel) or "Button" (left/right)
// restart_add    reserved counter
// They keep their values across scene loads and take their defaults only at process start.
#pragma once

#include <string>

#include "platform/core/describe.h"

namespace bw {

class Gameconstant : public Component {
public:
    static inline int selectedlevel = 1;
    static inline bool main_menu_add = false;
    static inline std::string controls = "Steering";
    static inline int restart_add = 0;

    static void describe(Describe<Gameconstant>& d);
};

}  // namespace bw
