/*
 * Halts and restarts a traffic vehicle as a collider tagged "Maincar" enters or leaves its
 * trigger. Both callbacks end in drive(), which notes the route index, sets the agent's speed and
 * switches the wheel spinners.
 */
#include "tasks/traffic_working.h"

#include "platform/follow/nav_agent.h"
#include "platform/follow/path_mover.h"
#include "platform/physics/collider.h"
#include "vehicles/tyre_motion.h"

namespace bw {

void TrafficWorking::describe(Describe<TrafficWorking>& d) {
    d.field("currentpoint", &TrafficWorking::currentpoint).field("wheels", &TrafficWorking::wheels);
}

void TrafficWorking::drive(bool on) {
    // A missing mover, agent or wheel reference is skipped, and the others are still handled.
    if (PathMover* route = game_object().get_component<PathMover>())
        currentpoint = route->currentWaypoint;
    if (NavAgent* agent = game_object().get_component<NavAgent>())
        agent->speed = on ? kDrivingSpeed : 0;
    for (const Ref<WheelRotation>& w : wheels)
        if (WheelRotation* spinner = w.get()) spinner->set_enabled(on);
}

void TrafficWorking::on_trigger_enter(Collider& other) {
    if (other.game_object().compare_tag("Maincar")) drive(false);
}

void TrafficWorking::on_trigger_exit(Collider& other) {
    if (other.game_object().compare_tag("Maincar")) drive(true);
}

}  // namespace bw
