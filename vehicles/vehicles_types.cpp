#include "gameplay/game_types.h"
#include "vehicles/car_controller.h"
#include "vehicles/motion.h"

namespace bw {

void register_vehicles_types() {
    types().add<Rotate>("Rotate");
    types().add<DrawDebugRay>("DrawDebugRay");
    types().add<DetectColliderforspeed>("DetectColliderforspeed");
    types().add<coinRotate>("coinRotate");
    types().add<CarController>("CarController");
}

}  // namespace bw
