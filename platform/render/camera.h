// Camera: a view of the scene from its object's pose, looking along the object's +Z.
//
//     { "type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1000,
//       "depth": 0, "clearColor": [0.19, 0.30, 0.47] }
//
// Every enabled camera on an active object draws, lowest depth first; the main camera is the
// one of highest depth (the first in scene order among equals).
#pragma once

#include <string>

#include "platform/core/describe.h"
#include "platform/render/renderer.h"

namespace bw {

class Camera : public Component {
public:
    float fieldOfView = 60;      ///< vertical, degrees
    float nearClipPlane = 0.3f;  ///< metres
    float farClipPlane = 1000;   ///< metres
    float depth = 0;             ///< drawing order; the highest is the main camera
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// "color" (clear to clearColor), "depth" (keep the cameras drawn before), "nothing".
    std::string clearFlags = "color";
    bool orthographic = false;
    float orthographicSize = 5;  ///< half the view height in metres when orthographic

    static void describe(Describe<Camera>& d);
    std::string validate() const override;

    /// The enabled camera of highest depth on an active object, or nullptr.
    static Camera* main(const World& world);
    /// main() of the running engine's world.
    static Camera* main();

    /// Width over height of the engine's screen.
    float aspect() const;
    /// The world point at viewport (x, y) (0..1 from the bottom-left corner) and `z` metres in
    /// front of the camera along its view direction.
    Vec3 viewport_point_to_world(Vec3 viewport_xy_depth) const;
    /// The viewport (x, y) of a world point and its distance in front of the camera (z).
    Vec3 world_to_viewport_point(Vec3 world) const;
    /// The camera as the renderer takes it.
    CameraView view() const;
};

}  // namespace bw
