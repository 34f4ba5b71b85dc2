// dumperArow: counts what a loading machine's bucket takes in and turns its guidance arrow
// to the dumper. In level 1 every "Stone" entering its trigger volume counts, and from the
// eighth on the loader's arrow points at the dumper; in levels 3 and 9 the first "sand"
// turns the scoop excavator's arrow to the dumper. The level is Gameconstant's.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class LookAt;

class dumperArow : public Component {
public:
    Ref<LookAt> arrow_loader, arrow_sccoper;
    Ref<GameObject> dumper;
    int stone = 0, sand = 0;

    static void describe(Describe<dumperArow>& d);

    void on_trigger_enter(Collider& other) override;
};

}  // namespace bw
