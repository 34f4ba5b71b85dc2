// BridgeDrilling: a part of the fallen bridge that the driller drills away. When a collider
// tagged "driller" enters its trigger volume while the driller's drill button is held, the
// dust shows and the part is hidden 5 s later (every such entry starts another 5 s; the
// first to end hides it).
#pragma once

#include "platform/core/describe.h"

namespace bw {

class DrillerWorking;

class BridgeDrilling : public Component {
public:
    Ref<GameObject> particles;  ///< dust shown when drilling starts
    Ref<DrillerWorking> refDrillerWorking;

    Sequence RemoveBridgePart();

    static void describe(Describe<BridgeDrilling>& d);

    void on_trigger_enter(Collider& other) override;
};

}  // namespace bw
