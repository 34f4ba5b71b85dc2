/*
 * Walks an object in a straight line over the ground plane toward an optional destination.
 * SetDestination and on_start refresh remainingDistance through flat_distance, so it is current
 * before the next step; update then measures again, moves, turns and stores what is left.
 */
#include "platform/follow/nav_agent.h"

#include <algorithm>

#include "platform/core/time.h"

namespace bw {

void NavAgent::describe(Describe<NavAgent>& d) {
    d.field("speed", &NavAgent::speed)
        .field("destination", &NavAgent::destination)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("isStopped", &NavAgent::isStopped)
        .field("remainingDistance", &NavAgent::remainingDistance)
        .method("SetDestination", &NavAgent::SetDestination)
        .method("ResetPath", &NavAgent::ResetPath);
}

void NavAgent::SetDestination(Vec3 point) {
    destination = point;
    remainingDistance = flat_distance();
}

void NavAgent::ResetPath() {
    destination.reset();
    remainingDistance = 0;
}

bool NavAgent::has_arrived() const {
    // The 1e-4 slack absorbs rounding, since a walk that ends at stoppingDistance may measure a
    // hair more.
    return destination && flat_distance() <= stoppingDistance + 1e-4f;
}

float NavAgent::flat_distance() const {
    if (!destination) return 0;
    Vec3 to = *destination - transform().position();
    to.y = 0;
    return length(to);
}

void NavAgent::on_start() {
    remainingDistance = flat_distance();
}

void NavAgent::update() {
    if (!destination) return;
    Transform& self = transform();
    const Vec3 position = self.position();
    Vec3 to = *destination - position;
    to.y = 0;
    const float gap = length(to);
    remainingDistance = gap;
    // remainingDistance is already stored here, so a stopped agent still reports its gap.
    if (isStopped || gap <= stoppingDistance || gap < 1e-6f) return;

    const Vec3 dir = to / gap;
    // The second bound prevents overshoot: with speed 3.5, dt 0.1, gap 1 and stoppingDistance 0.8,
    // the step is 0.2, not 0.35.
    const float step = std::min(speed * time().delta(), gap - stoppingDistance);
    // Landing on the destination itself avoids leaving a rounding error behind.
    const Vec3 next =
        step >= gap ? Vec3{destination->x, position.y, destination->z} : position + dir * step;
    self.set_position(next);
    self.set_rotation(Quat::look_rotation(dir));
    remainingDistance = gap - step;
}

}  // namespace bw
