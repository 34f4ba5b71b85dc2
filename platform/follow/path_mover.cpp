#include "platform/follow/path_mover.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/follow/nav_agent.h"

namespace bw {

void PathMover::describe(Describe<PathMover>& d) {
    d.field("waypoints", &PathMover::waypoints)
        .field("speed", &PathMover::speed)
        .field("currentWaypoint", &PathMover::currentWaypoint)
        .field("loop", &PathMover::loop)
        .field("agent", &PathMover::agent);
}

bool PathMover::advance() {
    const int count = static_cast<int>(waypoints.size());
    if (currentWaypoint + 1 < count) {
        ++currentWaypoint;
    } else if (loop) {
        currentWaypoint = 0;
    } else {
        finished_ = true;
        return false;
    }
    return true;
}

void PathMover::steer(NavAgent& walker) {
    // An agent counts as there within its stopping distance, or within a few centimetres
    // (it keeps its own height, so only the ground plane is compared).
    const float reach = std::max(walker.stoppingDistance, 0.05f) + 1e-4f;
    const int count = static_cast<int>(waypoints.size());
    for (int pass = 0; pass <= count; ++pass) {
        Transform* w = waypoints[static_cast<size_t>(currentWaypoint)].get();
        if (w) {
            Vec3 to = w->position() - walker.transform().position();
            to.y = 0;
            if (length(to) > reach) {
                walker.SetDestination(w->position());
                return;
            }
        }
        if (!advance()) return;
    }
}

void PathMover::update() {
    const int count = static_cast<int>(waypoints.size());
    if (count == 0) return;
    if (currentWaypoint < 0) currentWaypoint = 0;
    if (currentWaypoint >= count) {
        if (!loop) {
            currentWaypoint = count - 1;
        } else {
            currentWaypoint %= count;
        }
    }
    finished_ = finished_ && currentWaypoint == count - 1 && !loop;
    if (finished_) return;
    if (NavAgent* walker = agent.get()) {
        steer(*walker);
        return;
    }

    Transform& self = transform();
    Vec3 position = self.position();
    float budget = speed * time().delta();
    // Each pass reaches at most one waypoint; a lap's worth of passes bounds a path whose
    // waypoints all coincide.
    for (int pass = 0; pass <= count && budget > 0; ++pass) {
        Transform* w = waypoints[static_cast<size_t>(currentWaypoint)].get();
        if (w) {
            const Vec3 to = w->position() - position;
            const float gap = length(to);
            if (gap > budget) {
                const Vec3 dir = to / gap;
                position += dir * budget;
                self.set_rotation(Quat::look_rotation(dir));
                break;
            }
            if (gap > 1e-6f) self.set_rotation(Quat::look_rotation(to / gap));
            position = w->position();
            budget -= gap;
        }
        // Arrived (a destroyed waypoint counts as passed).
        if (!advance()) break;
    }
    self.set_position(position);
}

}  // namespace bw
