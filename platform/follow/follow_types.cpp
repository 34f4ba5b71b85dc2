/*
 * Puts the five component types of the follow module into the shared type registry, each under the
 * name string that stands for it in scene files.
 */
#include "platform/follow/follow_types.h"

#include "platform/follow/nav_agent.h"
#include "platform/follow/path_mover.h"
#include "platform/follow/smooth_follow.h"
#include "platform/follow/upright_frame.h"
#include "platform/follow/vehicle_camera.h"

namespace bw {

void register_follow_types() {
    types().add<SmoothFollow>("SmoothFollow");
    types().add<VehicleCamera>("VehicleCamera");
    types().add<PathMover>("PathMover");
    types().add<NavAgent>("NavAgent");
    types().add<UprightFrame>("UprightFrame");
}

}  // namespace bw
