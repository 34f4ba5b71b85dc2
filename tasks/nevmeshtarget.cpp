/*
 * Looks up the NavAgent on its own object at start, then hands it the target's current position
 * each frame; with either missing, update does nothing.
 */
#include "tasks/nevmeshtarget.h"

#include "platform/follow/nav_agent.h"

namespace bw {

void nevmeshtarget::describe(Describe<nevmeshtarget>& d) {
    d.field("target", &nevmeshtarget::target).field("agent", &nevmeshtarget::agent);
}

void nevmeshtarget::on_start() {
    agent = Ref<NavAgent>(game_object().get_component<NavAgent>());
}

void nevmeshtarget::update() {
    NavAgent* a = agent.get();
    GameObject* t = target.get();
    if (a && t) a->SetDestination(t->transform().position());
}

}  // namespace bw
