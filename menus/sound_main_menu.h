// Sound_MainMenu: starts its object's AudioSource (a menu scene's music) at start.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class Sound_MainMenu : public Component {
public:
    static void describe(Describe<Sound_MainMenu>&) {}

protected:
    void on_start() override;
};

}  // namespace bw
