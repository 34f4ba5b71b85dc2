// CameraController: points the main camera's follow behaviours at the player's machine
// (tagged "Maincar"), resets them when the player changes machine, and cycles through
// five views on the camera button. At start it takes the anchors of that machine, so
// every view follows the machine of the level.
//
// Fields: cam (current view 1..5, default 2), MainCam (the main camera, carrying the
// smooth-follow behaviour), cam1 (its vehicle camera behaviour), Cameras (the current
// machine's "CamerasPos" child, whose children 0..3 are the camera anchors).
#pragma once

#include "platform/core/describe.h"
#include "platform/follow/smooth_follow.h"
#include "platform/follow/vehicle_camera.h"

namespace bw {

class CameraController : public Component {
public:
    int cam = 2;
    Ref<GameObject> MainCam;
    Ref<VehicleCamera> cam1;
    Ref<GameObject> Cameras;

    /// Points the cameras at a newly selected machine (view 2's numbers; cam unchanged).
    void SetDefaultCamPos(Ref<GameObject> machine);
    /// Next view: 3, 4, 5, 1, 2, ...
    void ChangeCam();

    static void describe(Describe<CameraController>& d);

protected:
    void on_start() override;

private:
    SmoothFollow* smooth() const;
    void apply_view(int anchor, float distance, float height);
};

}  // namespace bw
