// ShowOnDesktop: keeps its object only where the game runs on a desktop (a window with a
// mouse and keys); on a phone it hides the object when it wakes. The main menu's Quit
// button carries it: phones leave a game by their own means.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class ShowOnDesktop : public Component {
public:
    static void describe(Describe<ShowOnDesktop>&) {}

protected:
    void awake() override;
};

}  // namespace bw
