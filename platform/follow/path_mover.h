// PathMover: moves its object through a list of waypoints at a constant speed, facing the
// waypoint it heads for. It stops on the last waypoint unless it loops.
//
// With an `agent`, the mover does not move anything itself: it sends that NavAgent to the
// waypoint it heads for and moves on to the next one when the agent has arrived, so the
// agent's speed (0 stops it) decides how it goes round.
#pragma once

#include <vector>

#include "platform/core/describe.h"

namespace bw {

class NavAgent;

class PathMover : public Component {
public:
    std::vector<Ref<Transform>> waypoints;
    float speed = 5;          // metres per second of game time
    int currentWaypoint = 0;  // index of the waypoint it heads for
    bool loop = false;        // after the last waypoint, head for the first again
    Ref<NavAgent> agent;      // set: steer this agent instead of moving the object

    static void describe(Describe<PathMover>& d);

    /// Whether it has reached the last waypoint and stopped there (never when looping).
    bool finished() const { return finished_; }

protected:
    /// Per-frame step: moves up to speed * dt along the path, through as many waypoints as
    /// that distance reaches.
    void update() override;

private:
    /// Moves on to the next waypoint; false at the end of a path that does not loop.
    bool advance();
    void steer(NavAgent& walker);
    bool finished_ = false;
};

}  // namespace bw
