/*
 * Schedules the object's destruction from awake with seconds as the delay, so no countdown is kept
 * here.
 */
#include "platform/core/lifetime.h"

#include "platform/core/world.h"

namespace bw {

void Lifetime::describe(Describe<Lifetime>& d) {
    d.field("seconds", &Lifetime::seconds);
}

void Lifetime::awake() {
    world().destroy(&game_object(), seconds);
}

void register_core_types() {
    types().add<Lifetime>("Lifetime");
}

}  // namespace bw
