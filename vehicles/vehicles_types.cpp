/*
 * Registers the vehicle components with the type registry, pairing each class with a text name.
 * The headers are included because each class is passed as a template argument.
 */
#include "game/game_types.h"
#include "vehicles/camera_clipper.h"
#include "vehicles/camera_controller.h"
#include "vehicles/car_audio_controller.h"
#include "vehicles/car_controller.h"
#include "vehicles/free_rotate_camera.h"
#include "vehicles/internal_cam_script.h"
#include "vehicles/mixer_drum.h"
#include "vehicles/motion.h"
#include "vehicles/tyre_motion.h"
#include "vehicles/vehicle_reset.h"
#include "vehicles/vehicle_skin.h"

namespace bw {

// A new component needs its header above and a line here. The strings match the class names
// exactly, including lower-case first letters such as in coinRotate; they are plain literals, so
// renaming a class doesn't change its registered name.
void register_vehicles_types() {
    types().add<Rotate>("Rotate");
    types().add<DrawDebugRay>("DrawDebugRay");
    types().add<DetectColliderforspeed>("DetectColliderforspeed");
    types().add<coinRotate>("coinRotate");
    types().add<WheelRotation>("WheelRotation");
    types().add<CameraController>("CameraController");
    types().add<CarAudioController>("CarAudioController");
    types().add<FreeRotateCamera>("FreeRotateCamera");
    types().add<InternalCamScript>("InternalCamScript");
    types().add<CameraClipper>("CameraClipper");
    types().add<CarSkinController>("CarSkinController");
    types().add<VehicleBodyChoice>("VehicleBodyChoice");
    types().add<ChangeChainTexture>("ChangeChainTexture");
    types().add<streamRollerTyresMovement>("streamRollerTyresMovement");
    types().add<CarController>("CarController");
    types().add<MixerDrum>("MixerDrum");
    types().add<VehicleReset>("VehicleReset");
}

}  // namespace bw
