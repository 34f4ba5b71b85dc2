/*
 * Turns pointer events and key steps into clicks, slider values and wheel angles. Button, Slider
 * and SteeringWheel remember which pointer took hold and ignore drags and releases from others,
 * while PointerEvents only counts its pointers. Bindings called on the way can change the control
 * itself, so a hold is cleared before its release event goes out, and Slider checks its hold again
 * after onPointerDown.
 */
#include "platform/ui/controls.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace bw {

void Button::describe(Describe<Button>& d) {
    d.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor);
}

Color Button::tint() const {
    // Disabled wins over pressed, so a button switched off in mid-press shows disabledColor at
    // once.
    if (!interactable) return disabledColor;
    return is_pressed() ? pressedColor : normalColor;
}

void Button::pointer_down(const PointerData& p) {
    // A second finger is ignored while the first one holds the button.
    if (!interactable || is_pressed()) return;
    pressed_by_ = p.pointer;
}

void Button::add_listener(std::function<void()> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void Button::pointer_up(const PointerData& p, bool over) {
    if (pressed_by_ != p.pointer) return;
    // Cleared before the click, so bindings and listeners see the button as no longer pressed.
    pressed_by_ = kNoPointer;
    // interactable is tested again because it may have changed since the press.
    if (!over || !interactable) return;
    click();
}

// Does not test interactable itself; pointer_up and BackKey::press do that before calling.
void Button::click() {
    invoke_all(onClick);
    // A listener may add or remove listeners (or destroy the button): call a copy.
    std::vector<std::function<void()>> listeners = listeners_;
    for (const auto& listener : listeners)
        listener();
}

void Slider::describe(Describe<Slider>& d) {
    d.field("value", &Slider::value)
        .field("interactable", &Slider::interactable)
        .field("handle", &Slider::handle)
        .field("fill", &Slider::fill)
        .field("onPointerDown", &Slider::onPointerDown)
        .field("onPointerUp", &Slider::onPointerUp)
        .field("onValueChanged", &Slider::onValueChanged)
        .field("lowKeys", &Slider::lowKeys)
        .field("highKeys", &Slider::highKeys);
}

void Slider::on_enable() {
    if (!lowKeys.empty() || !highKeys.empty()) UI::of(engine()).watch_keys(*this);
}

namespace {
bool any_held(const Input& input, const std::vector<std::string>& keys) {
    for (const std::string& k : keys)
        if (input.key_held(k)) return true;
    return false;
}
bool any_went_down(const Input& input, const std::vector<std::string>& keys) {
    for (const std::string& k : keys)
        if (input.key_went_down(k)) return true;
    return false;
}
}  // namespace

void Slider::on_disable() {
    // Without the test, disabling a slider nobody holds would send an onPointerUp with no press
    // before it.
    if (is_held()) release();
}

// The hold is dropped before the bindings run, so one that disables the slider does not cause a
// second release through on_disable.
void Slider::release() {
    held_by_ = kNoPointer;
    key_side_ = 0;
    Value arg(value);
    invoke_all(onPointerUp, &arg);
}

void Slider::key_release_step(const Input& input) {
    // Looks only at the side that took hold: with two highKeys down, letting one go keeps the
    // slider held.
    if (is_held_by_key() && !any_held(input, key_side_ > 0 ? highKeys : lowKeys)) release();
}

void Slider::key_press_step(const Input& input) {
    if (is_held() || !interactable) return;
    int side = 0;
    // High keys are tested first, so they win when both sides go down in one frame.
    if (any_went_down(input, highKeys))
        side = 1;
    else if (any_went_down(input, lowKeys))
        side = -1;
    if (side == 0) return;
    held_by_ = kKeyHold;
    key_side_ = side;
    Value arg(value);
    invoke_all(onPointerDown, &arg);
    // A binding may have hidden the slider (or let it go) on the way.
    if (!is_held_by_key()) return;
    set_value(side > 0 ? 1.0f : 0.0f);
    // Pressed and let go between two frames: a tap, like a click.
    if (is_held_by_key() && !any_held(input, side > 0 ? highKeys : lowKeys)) release();
}

void Slider::set_value(float v, bool notify) {
    v = clamp01(v);
    // Setting the present value again is silent, which also stops a binding that writes back the
    // same value from looping.
    if (v == value) return;
    value = v;
    if (notify) {
        Value arg(value);
        invoke_all(onValueChanged, &arg);
    }
}

void Slider::follow(const PointerData& p) {
    // A box without width has no positions to map, and the division below needs a positive one.
    if (p.rect.w <= 0) return;
    float v = clamp01((p.position.x - grab_offset_ - p.rect.x) / p.rect.w);
    // Rounding of pixel positions is not a change of value.
    if (std::fabs(v - value) > 1e-6f) set_value(v);
}

void Slider::pointer_down(const PointerData& p) {
    if (!interactable || is_held()) return;
    held_by_ = p.pointer;
    grab_offset_ = 0;
    bool on_handle = false;
    if (handle && p.ui) {
        if (auto r = p.ui->rect_of(*handle); r && r->contains(p.position)) {
            // Keep the value where it is: later moves shift it by what the pointer moves.
            on_handle = true;
            // With a box at x 100, width 200 and value 0.5, the value sits at 200. Taking the
            // handle at 206 stores 6, so a drag to 216 gives (216 - 6 - 100) / 200 = 0.55.
            grab_offset_ = p.position.x - (p.rect.x + value * p.rect.w);
        }
    }
    Value arg(value);
    invoke_all(onPointerDown, &arg);
    // The jump comes after onPointerDown, which therefore passes the old value. It is dropped if a
    // binding made the slider let go.
    if (!on_handle && is_held()) follow(p);
}

void Slider::pointer_drag(const PointerData& p) {
    if (held_by_ == p.pointer) follow(p);
}

void Slider::pointer_up(const PointerData& p, bool) {
    if (held_by_ != p.pointer) return;
    // The release position is applied first, so onPointerUp passes the final value.
    follow(p);
    held_by_ = kNoPointer;
    Value arg(value);
    invoke_all(onPointerUp, &arg);
}

void PointerEvents::describe(Describe<PointerEvents>& d) {
    d.field("onPointerDown", &PointerEvents::onPointerDown)
        .field("onPointerUp", &PointerEvents::onPointerUp)
        .field("pressedColor", &PointerEvents::pressedColor);
}

void PointerEvents::pointer_down(const PointerData&) {
    ++held_;
    invoke_all(onPointerDown);
}

void PointerEvents::pointer_up(const PointerData&, bool) {
    // Releases that arrive after on_disable has emptied the count send nothing more.
    if (held_ == 0) return;
    --held_;
    invoke_all(onPointerUp);
}

void PointerEvents::on_disable() {
    while (held_ > 0) {
        --held_;
        invoke_all(onPointerUp);
    }
}

void SteeringWheel::describe(Describe<SteeringWheel>& d) {
    d.field("maxAngle", &SteeringWheel::maxAngle)
        .field("returnSpeed", &SteeringWheel::returnSpeed)
        .field("angle", &SteeringWheel::angle)
        .field("followAxis", &SteeringWheel::followAxis);
}

namespace {
/// Direction of `p` seen from the centre of `r`, degrees clockwise on screen from +x.
float pointer_angle(const ScreenRect& r, Vec2 p) {
    Vec2 c = r.center();
    return std::atan2(p.y - c.y, p.x - c.x) * kRadToDeg;
}
// This close to the centre, within one pixel, a tiny move would swing the direction wildly.
// Comparing squares avoids a root.
bool near_centre(const ScreenRect& r, Vec2 p) {
    Vec2 d = p - r.center();
    return d.x * d.x + d.y * d.y < 1.0f;
}
}  // namespace

void SteeringWheel::pointer_down(const PointerData& p) {
    if (is_held()) return;
    held_by_ = p.pointer;
    last_pointer_angle_ = pointer_angle(p.rect, p.position);
}

void SteeringWheel::pointer_drag(const PointerData& p) {
    // Skipped moves leave last_pointer_angle_ alone, so the next usable event measures the turn
    // from the last good direction.
    if (held_by_ != p.pointer || near_centre(p.rect, p.position)) return;
    float a = pointer_angle(p.rect, p.position);
    // The turn since the last event, the short way round.
    float d = std::remainder(a - last_pointer_angle_, 360.0f);
    last_pointer_angle_ = a;
    // Turning beyond the limit is not stored up, so the wheel answers at once when the pointer
    // turns back.
    angle = clampf(angle + d, -maxAngle, maxAngle);
}

void SteeringWheel::pointer_up(const PointerData& p, bool) {
    if (held_by_ != p.pointer) return;
    // Must run before the hold is cleared, because pointer_drag ignores a pointer that does not
    // hold the wheel.
    pointer_drag(p);
    held_by_ = kNoPointer;
}

void SteeringWheel::update() {
    // At the default 360 degrees per second, a frame of 0.02 s allows 7.2 degrees. An angle within
    // one step snaps to 0 instead of swinging past it.
    const float step = returnSpeed * time().unscaled_delta();
    if (!is_held() && angle != 0)
        angle = std::fabs(angle) <= step ? 0 : angle - std::copysign(step, angle);
    // The picture shows the angle while the wheel is turned by hand or on its way back;
    // at rest it turns toward the keyboard's steering.
    if (is_held() || angle != 0 || followAxis.empty()) {
        // Keeping shown_ in step lets the axis steering below start from the last drawn angle
        // without a jump.
        shown_ = angle;
        return;
    }
    const float target = clampf(Input::of(engine()).axis(followAxis), -1, 1) * maxAngle;
    const float d = target - shown_;
    shown_ = std::fabs(d) <= step ? target : shown_ + std::copysign(step, d);
}

}  // namespace bw
