/*
 * Orbits the camera around a target in two stages. update turns mouse or single-finger drags into
 * a yaw offset and a height offset, and late_update eases the camera toward the target's yaw and
 * height plus those offsets. touch1 and touch2 carry the last drag point from one frame to the
 * next. The static isPaused stops both stages in every instance, and on_start clears it.
 */
#include "vehicles/free_rotate_camera.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace bw {

void ScreenArea::describe(Describe<ScreenArea>& d) {
    d.field("x", &ScreenArea::x)
        .field("y", &ScreenArea::y)
        .field("width", &ScreenArea::width)
        .field("height", &ScreenArea::height);
}

void FreeRotateCamera::describe(Describe<FreeRotateCamera>& d) {
    d.field("target", &FreeRotateCamera::target)
        .field("distance", &FreeRotateCamera::distance)
        .field("height", &FreeRotateCamera::height)
        .field("heightDamping", &FreeRotateCamera::heightDamping)
        .field("rotationDamping", &FreeRotateCamera::rotationDamping)
        .static_field("isPaused", &FreeRotateCamera::isPaused)
        .field("angle_offsetX", &FreeRotateCamera::angle_offsetX)
        .field("height_offsetY", &FreeRotateCamera::height_offsetY)
        .field("rect1", &FreeRotateCamera::rect1)
        .field("rect2", &FreeRotateCamera::rect2)
        .field("rect3", &FreeRotateCamera::rect3)
        .field("rect4", &FreeRotateCamera::rect4)
        .field("inCraneControl", &FreeRotateCamera::inCraneControl)
        .method("SetTarget", &FreeRotateCamera::SetTarget)
        .method("getX", &FreeRotateCamera::getX)
        .method("getY", &FreeRotateCamera::getY);
}

void FreeRotateCamera::awake() {
    w = static_cast<float>(engine().screen_width());
    h = static_cast<float>(engine().screen_height());
}

void FreeRotateCamera::on_start() {
    isPaused = false;
    float W = static_cast<float>(engine().screen_width());
    float H = static_cast<float>(engine().screen_height());
    // On a 960 x 640 screen rect1 is 960 x 250, rect2 is 300 wide, and rect3 starts at 600 and is
    // 400 wide, running past the right edge. rect4 is not set here and keeps its authored value;
    // at zero size it blocks nothing.
    rect1 = {0, 0, W, 0.390625f * H};
    rect2 = {0, 0, 0.3125f * W, H};
    rect3 = {0.625f * W, 0, 0.4166666f * W, H};
}

float FreeRotateCamera::getX(float x) const {
    return x / 960.0f * static_cast<float>(engine().screen_width());
}
float FreeRotateCamera::getY(float y) const {
    return y / 640.0f * static_cast<float>(engine().screen_height());
}

// A zero yaw offset brings the camera back behind the target, and the height offset starts again
// from height.
void FreeRotateCamera::SetTarget(Ref<Transform> t) {
    target = t;
    angle_offsetX = 0;
    height_offsetY = height;
}

bool FreeRotateCamera::blocked(Vec2 p) const {
    return rect1.contains(p) || rect2.contains(p) || rect4.contains(p) || rect3.contains(p);
}

// A move of 5 pixels turns the yaw by 2 degrees and a move of 1 pixel by none. The sign of
// height_divisor sets the vertical direction: 40 pixels up adds 2 with a divisor of 20 and takes 2
// away with -20.
void FreeRotateCamera::drag_to(Vec2 raw, float height_divisor, float low, float high) {
    // Whole-pixel steps; the yaw offset takes half the horizontal move, rounded toward zero.
    int px = static_cast<int>(raw.x), py = static_cast<int>(raw.y);
    angle_offsetX += static_cast<float>((px - static_cast<int>(touch1.x)) / 2);
    height_offsetY += static_cast<float>(py - static_cast<int>(touch2.y)) / height_divisor;
    height_offsetY = std::clamp(height_offsetY, low, high);
    // The next call measures from this point; without the reset the same movement would be added
    // again.
    touch1 = touch2 = {raw.x, raw.y, 0};
    // Stiffer damping keeps the camera close to the finger; the release lowers rotationDamping to
    // 2 for a softer finish.
    heightDamping = 6;
    rotationDamping = 6;
}

void FreeRotateCamera::update() {
    if (isPaused) return;
    // Within this class, height reaches the camera only through SetTarget, which copies it; a
    // release sets it back to 2.
    height += 0.01f;
    const Input* input = engine().find<Input>();
    if (!input) return;
    float H = static_cast<float>(engine().screen_height());
    // Deltas are measured with y up, as the pointer reports it; the control areas from the top.
    auto raw = [H](Vec2 top) { return Vec2{top.x, H - top.y}; };
    if (engine().platform() == Platform::desktop) {
        Vec2 p = input->pointer_position();
        // The areas need the unflipped point, so this test comes before raw, which turns y = 100
        // on a 640-pixel screen into 540.
        if (blocked(p) || inCraneControl) return;
        Vec2 r = raw(p);
        if (input->pointer_went_down()) {
            touch1 = touch2 = {r.x, r.y, 0};
        } else if (input->pointer_held()) {
            drag_to(r, -20.0f, -1.0f, 4.5f);
        }
        if (input->pointer_went_up()) {
            rotationDamping = 2;
            height = 2;
        }
        return;
    }
    const auto& touches = input->touches();
    for (const Touch& t : touches) {
        // Only a lone finger turns the camera; with two or more, every touch is ignored.
        if (touches.size() != 1) break;
        if (blocked(t.position) || inCraneControl) continue;
        Vec2 r = raw(t.position);
        switch (t.phase) {
            case TouchPhase::began:
                touch1 = touch2 = {r.x, r.y, 0};
                break;
            case TouchPhase::moved:
                drag_to(r, 20.0f, 0.0f, 4.5f);
                break;
            case TouchPhase::ended:
                rotationDamping = 2;
                height = 2;
                break;
            case TouchPhase::stationary:
                break;
        }
    }
}

void FreeRotateCamera::late_update() {
    Transform* t = target.get();
    if (isPaused || !t) return;
    Transform& self = transform();
    float dt = time().delta();
    wantedRotationAngle = t->euler_angles().y + angle_offsetX;
    wantedHeight = t->position().y + height_offsetY;
    // Easing starts from the camera's own yaw. With a damping of 6 and a 0.02 s frame, it covers
    // 12% of the remaining angle.
    currentRotationAngle =
        lerp_angle(self.euler_angles().y, wantedRotationAngle, rotationDamping * dt);
    currentHeight = lerpf(self.position().y, wantedHeight, heightDamping * dt);
    currentRotation = Quat::angle_axis(currentRotationAngle, Vec3::up());
    // The rotation is about the vertical axis only, so distance is measured horizontally. Height
    // is then set separately: 5 back and 3 up puts the camera about 5.8 from the target.
    Vec3 pos = t->position() - (currentRotation * Vec3::forward()) * distance;
    pos.y = currentHeight;
    self.set_position(pos);
    self.look_at(t->position());
}

}  // namespace bw
