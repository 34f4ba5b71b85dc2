// FreeRotateCamera: a touch-driven orbit camera. Dragging a finger (or, on a desktop, the
// mouse) outside the on-screen control areas turns the camera around its target and
// raises or lowers it; after every frame's updates it eases toward the wanted yaw and height.
//
// rect1..rect4 are screen areas (left, top, width, height from the top-left corner) where a
// touch does not turn the camera; rect1..rect3 are set from the screen size at start.
#pragma once

#include "platform/core/describe.h"

namespace bw {

/// A screen rectangle in pixels from the top-left corner.
struct ScreenArea {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    static void describe(Describe<ScreenArea>& d);
};

class FreeRotateCamera : public Component {
public:
    Ref<Transform> target;
    float distance = 5;
    float height = 5;
    float heightDamping = 5;
    float rotationDamping = 2;
    static inline bool isPaused = false;
    float wantedRotationAngle = 0, wantedHeight = 0;
    Quat currentRotation;
    float currentRotationAngle = 0, currentHeight = 0;
    float angle_offsetX = 0;
    float height_offsetY = 0;
    Vec3 touch1, touch2;
    ScreenArea rect1, rect2, rect3, rect4;
    bool inCraneControl = false;
    float w = 0, h = 0;

    void SetTarget(Ref<Transform> t);
    /// A coordinate of a 960 x 640 design screen on the real screen.
    float getX(float x) const;
    float getY(float y) const;

    static void describe(Describe<FreeRotateCamera>& d);

protected:
    void awake() override;
    void on_start() override;
    void update() override;
    void late_update() override;

private:
    bool blocked(Vec2 p) const;
    void drag_to(Vec2 raw, float height_divisor, float low, float high);
};

}  // namespace bw
