/*
 * Sets up the main camera at an offset from this component's transform and then pushes it forward
 * past obstacles. on_enable finds the camera and builds the layer mask; update depends on both and
 * does nothing while the camera, its transform or the physics system is missing.
 */
#include "vehicles/camera_clipper.h"

#include "platform/physics/physics_system.h"
#include "platform/render/camera.h"

namespace bw {

void CameraClipper::describe(Describe<CameraClipper>& d) {
    d.field("myCamera", &CameraClipper::myCamera)
        .field("camTransform", &CameraClipper::camTransform)
        .field("pivot", &CameraClipper::pivot)
        .field("character", &CameraClipper::character)
        .field("charRotationSpeed", &CameraClipper::charRotationSpeed)
        .field("camRotateSpeed", &CameraClipper::camRotateSpeed)
        .field("vertSpeed", &CameraClipper::vertSpeed)
        .field("reverseVertical", &CameraClipper::reverseVertical)
        .field("offset", &CameraClipper::offset)
        .field("farthestZoom", &CameraClipper::farthestZoom)
        .field("closestZoom", &CameraClipper::closestZoom)
        .field("camFollow", &CameraClipper::camFollow)
        .field("camZoom", &CameraClipper::camZoom)
        .field("mask", &CameraClipper::mask);
}

void CameraClipper::on_enable() {
    pivot = Ref<Transform>(&transform());
    myCamera = Ref<Camera>(Camera::main(world()));
    if (!myCamera) return;
    camTransform = Ref<Transform>(&myCamera->transform());
    camTransform->set_position(transform().transform_point({0, 0, offset}));
    // linecast takes a bit mask, not a layer number: index 0 becomes 1, index 3 becomes 8.
    mask = 1 << world().layers().index("Default");
}

void CameraClipper::update() {
    Camera* cam = myCamera.get();
    Transform* t = camTransform.get();
    if (!cam || !t) return;
    const Physics* physics = engine().find<Physics>();
    if (!physics) return;
    // Viewport corners and edge midpoints, with 0..1 spanning the view.
    static constexpr Vec2 kEdges[] = {{0, 0},    {0.5f, 0}, {1, 0},    {0, 0.5f},
                                      {1, 0.5f}, {0, 1},    {0.5f, 1}, {1, 1}};
    // Serves as both the depth of the tested points and the step length, so a near plane of 0.3
    // allows at most 19.2 per frame.
    float d = cam->nearClipPlane;
    for (int step = 0; step < kMaxSteps; ++step) {
        bool blocked = false;
        for (Vec2 e : kEdges) {
            // Recomputed on each step because the camera has moved.
            Vec3 edge = cam->viewport_point_to_world({e.x, e.y, d});
            if (physics->linecast(t->position(), edge, static_cast<uint32_t>(mask))) {
                blocked = true;
                break;
            }
        }
        if (!blocked) return;
        t->translate({0, 0, d});
    }
}

}  // namespace bw
