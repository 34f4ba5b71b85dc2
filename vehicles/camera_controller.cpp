#include "vehicles/camera_controller.h"

#include "gameplay/gameconstant.h"
#include "platform/core/world.h"

namespace bw {

void CameraController::describe(Describe<CameraController>& d) {
    d.field("cam", &CameraController::cam)
        .field("MainCam", &CameraController::MainCam)
        .field("cam1", &CameraController::cam1)
        .field("Cameras", &CameraController::Cameras)
        .method("SetDefaultCamPos", &CameraController::SetDefaultCamPos)
        .method("ChangeCam", &CameraController::ChangeCam);
}

SmoothFollow* CameraController::smooth() const {
    return MainCam ? MainCam->get_component<SmoothFollow>() : nullptr;
}

void CameraController::on_start() {
    GameObject* car = world().find_with_tag("Maincar");
    if (!car) return;
    // The views of the camera button use the anchors of the machine the level hands out,
    // not whichever machine the scene was authored with. The tag may sit on a part of the
    // machine (the tower crane's slewing top): the anchors are those of the machine it is
    // part of.
    for (Transform* t = &car->transform(); t; t = t->parent()) {
        if (Transform* anchors = t->find("CamerasPos")) {
            Cameras = Ref<GameObject>(&anchors->game_object());
            break;
        }
    }
    if (!cam1) return;
    cam1->target = Ref<Transform>(&car->transform());
    if (Transform* fixed = car->transform().find("FixedTargetPos"))
        cam1->fixedTarget = Ref<Transform>(fixed);
    if (Gameconstant::selectedlevel == 8) cam1->orbitDistance = 28;
}

void CameraController::apply_view(int anchor, float distance, float height) {
    Transform* point = Cameras ? Cameras->transform().child(anchor) : nullptr;
    if (!point) return;
    if (SmoothFollow* s = smooth()) {
        s->target = Ref<Transform>(point);
        s->distance = distance;
        s->height = height;
    }
    if (cam1) cam1->target = Ref<Transform>(point);
}

void CameraController::SetDefaultCamPos(Ref<GameObject> machine) {
    if (!machine) return;
    Transform* anchors = machine->transform().find("CamerasPos");
    Cameras = anchors ? Ref<GameObject>(&anchors->game_object()) : Ref<GameObject>();
    apply_view(1, 1, 0.2f);
    // The vehicle camera aims at the new machine too: left on the last one's point, it would
    // look from the new machine back at the machine the player has just left.
    if (cam1)
        if (Transform* fixed = machine->transform().find("FixedTargetPos"))
            cam1->fixedTarget = Ref<Transform>(fixed);
}

void CameraController::ChangeCam() {
    cam = cam + 1 > 5 || cam + 1 < 1 ? 1 : cam + 1;
    struct View {
        int anchor;
        float distance, height;
    };
    static constexpr View kViews[] = {{0, 10, 3}, {1, 1, 0.2f}, {2, 5, 1}, {3, 5, 1}, {0, 10, 9}};
    const View& v = kViews[cam - 1];
    apply_view(v.anchor, v.distance, v.height);
}

}  // namespace bw
