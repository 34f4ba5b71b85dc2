// The follow module: follow cameras (SmoothFollow, VehicleCamera), the waypoint PathMover
// and the straight-line NavAgent. See docs/follow.md.
#pragma once

namespace bw {

/// Registers SmoothFollow, VehicleCamera, PathMover and NavAgent for scene files.
void register_follow_types();

}  // namespace bw
