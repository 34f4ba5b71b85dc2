// pointerCheck: at start, a pointer object becomes a child of the player's machine (tagged
// "Maincar"), keeping where it is, so that it travels with the machine from then on. With no
// such machine at that moment it stays where it is.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class pointerCheck : public Component {
public:
    static void describe(Describe<pointerCheck>&) {}

protected:
    void on_start() override;
};

}  // namespace bw
