// NavAgent: walks straight toward a destination on the ground plane (keeping its height),
// facing the way it walks, and stops within stoppingDistance of it.
#pragma once

#include <optional>

#include "platform/core/describe.h"

namespace bw {

class NavAgent : public Component {
public:
    float speed = 3.5f;               // metres per second of game time
    std::optional<Vec3> destination;  // none: stands still
    float stoppingDistance = 0;       // metres from the destination where it stops
    bool isStopped = false;           // holds it where it is, keeping its destination
    float remainingDistance = 0;      // ground-plane metres to the destination (read only)

    static void describe(Describe<NavAgent>& d);

    /// Sets where to walk (the destination's height is ignored).
    void SetDestination(Vec3 point);
    /// Forgets the destination.
    void ResetPath();
    /// Whether it has a destination and stands within stoppingDistance of it.
    bool has_arrived() const;

protected:
    void on_start() override;
    /// Per-frame step: moves min(speed * dt, remaining - stoppingDistance) toward the
    /// destination on the ground plane.
    void update() override;

private:
    float flat_distance() const;
};

}  // namespace bw
