// Arrow_warrow: a route trigger without behaviour (the player's machine passes it with no
// effect). Its two arrow fields are kept for the authored scenes.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class Arrow_warrow : public Component {
public:
    Ref<GameObject> stone_arow;
    Ref<GameObject> dumper_arrow;

    static void describe(Describe<Arrow_warrow>& d);
};

}  // namespace bw
