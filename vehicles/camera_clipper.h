// CameraClipper: keeps a camera mounted behind a pivot from seeing through walls. When
// enabled it puts the main camera `offset` metres behind the pivot; every frame it steps the
// camera forward by its near-clip distance until no line from the camera to the eight edge
// points of its near plane hits anything on the "Default" layer (at most kMaxSteps a frame).
#pragma once

#include "platform/core/describe.h"

namespace bw {

class Camera;

class CameraClipper : public Component {
public:
    static constexpr int kMaxSteps = 64;

    Ref<Camera> myCamera;
    Ref<Transform> camTransform;
    Ref<Transform> pivot;
    Ref<Transform> character;
    int charRotationSpeed = 4;
    int camRotateSpeed = 10;
    int vertSpeed = 3;
    bool reverseVertical = false;
    float offset = -3;
    float farthestZoom = -7;
    float closestZoom = -2;
    float camFollow = 8;
    float camZoom = 1.75f;
    int mask = 1;

    static void describe(Describe<CameraClipper>& d);

protected:
    void on_enable() override;
    void update() override;
};

}  // namespace bw
