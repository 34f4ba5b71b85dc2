// PathMover: moves its object through a list of waypoints at a constant speed, facing the
// waypoint it heads for. It stops on the last waypoint unless it loops.
#pragma once

#include <vector>

#include "platform/core/describe.h"

namespace bw {

class PathMover : public Component {
public:
    std::vector<Ref<Transform>> waypoints;
    float speed = 5;          // metres per second of game time
    int currentWaypoint = 0;  // index of the waypoint it heads for
    bool loop = false;        // after the last waypoint, head for the first again

    static void describe(Describe<PathMover>& d);

    /// Whether it has reached the last waypoint and stopped there (never when looping).
    bool finished() const { return finished_; }

protected:
    /// Per-frame step: moves up to speed * dt along the path, through as many waypoints as
    /// that distance reaches.
    void update() override;

private:
    bool finished_ = false;
};

}  // namespace bw
