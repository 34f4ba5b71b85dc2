/*
 * Entry of the drill tool, with its button held, shows the dust and starts a timed coroutine that
 * deactivates this object.
 */
#include "machines/bridge_drilling.h"

#include "machines/driller_working.h"
#include "platform/physics/collider.h"

namespace bw {

void BridgeDrilling::describe(Describe<BridgeDrilling>& d) {
    d.field("particles", &BridgeDrilling::particles)
        .field("refDrillerWorking", &BridgeDrilling::refDrillerWorking)
        .method("RemoveBridgePart", &BridgeDrilling::RemoveBridgePart);
}

void BridgeDrilling::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag("driller")) return;
    const DrillerWorking* driller = refDrillerWorking.get();
    // The button is read only at the moment of entry; pressing it with the tool already inside has
    // no effect until it enters again.
    if (!driller || !driller->drillbtnPress) return;
    set_active(particles, true);
    start(RemoveBridgePart());
}

Sequence BridgeDrilling::RemoveBridgePart() {
    co_await seconds(5);
    game_object().set_active(false);
}

}  // namespace bw
