// UI controls: components that take the pointer. The UI subsystem sends them the press,
// drag and release of each pointer (mouse or finger) that took hold of their object;
// each pointer holds its own control, so one finger can hold a pedal while another steers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/binding.h"
#include "platform/core/describe.h"
#include "platform/ui/rect_transform.h"

namespace bw {

class Input;
class UI;

/// What a control learns of a pointer event.
struct PointerData {
    int pointer = 0;   ///< Input::kMousePointer or a touch id
    Vec2 position;     ///< screen pixels
    ScreenRect rect;   ///< the control's box now, screen pixels
    UI* ui = nullptr;  ///< for the boxes of other objects
};

/// Base of the components that take the pointer.
class PointerHandler {
public:
    static constexpr int kNoPointer = -1000000;
    virtual ~PointerHandler() = default;
    /// A pointer went down on the object (or on a child that passes it on).
    virtual void pointer_down(const PointerData&) {}
    /// The pointer that went down on the object moved.
    virtual void pointer_drag(const PointerData&) {}
    /// That pointer went up; `over` is true when it went up over the same object.
    virtual void pointer_up(const PointerData&, bool /*over*/) {}
};

/// A push button: a press and a release on the same button is a click, which calls
/// onClick, then the listeners that code added. A button that is not interactable takes
/// the pointer and does nothing.
class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    std::vector<Binding> onClick;
    Color normalColor = Color::white();
    Color pressedColor{0.62f, 0.62f, 0.62f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void describe(Describe<Button>& d);

    bool is_pressed() const { return pressed_by_ != kNoPointer; }
    /// What a click does: onClick, then the run-time listeners (the back key uses it).
    void click();
    /// Tint for the Image on the same object: disabled, pressed or normal colour.
    Color tint() const;
    /// Adds a run-time listener, called on each click after the authored onClick calls.
    void add_listener(std::function<void()> listener);
    /// Removes the run-time listeners (the authored onClick stays).
    void remove_all_listeners() { listeners_.clear(); }
    int listener_count() const { return static_cast<int>(listeners_.size()); }

    void pointer_down(const PointerData& p) override;
    void pointer_up(const PointerData& p, bool over) override;

protected:
    void on_disable() override { pressed_by_ = kNoPointer; }

private:
    int pressed_by_ = kNoPointer;
    std::vector<std::function<void()>> listeners_;
};

/// A horizontal slider, value 0..1 from its left edge to its right edge. Taking hold of
/// it on the handle keeps the handle under the pointer; elsewhere the value jumps to the
/// pointer. Events: onPointerDown, then onValueChanged for every change while dragged,
/// then onPointerUp; each passes the value to one-argument operations whose binding has
/// no argument of its own.
///
/// Keys: while a key of `highKeys` (or `lowKeys`) is held the slider is held at 1 (or 0),
/// exactly as a finger that took hold of it and dragged it to that end: onPointerDown,
/// onValueChanged, and onPointerUp when the last key of that side is let go. A slider held
/// by a pointer ignores its keys, and one held by a key ignores pointers and the keys of
/// its other side. In a frame, key releases of every slider come before key presses. A slider
/// hidden or disabled while held lets go with onPointerUp, so what the press started always ends.
class Slider : public Component, public PointerHandler {
public:
    float value = 0;
    bool interactable = true;
    Ref<GameObject> handle;  ///< a child, placed with its anchor x at the value
    Ref<GameObject> fill;    ///< a child, stretched from the left edge to the value
    std::vector<Binding> onPointerDown;
    std::vector<Binding> onPointerUp;
    std::vector<Binding> onValueChanged;
    std::vector<std::string> lowKeys;   ///< key names (Input's) that hold it at 0
    std::vector<std::string> highKeys;  ///< key names that hold it at 1

    static void describe(Describe<Slider>& d);

    /// Sets the value (clamped to 0..1); calls onValueChanged when it changed and `notify`.
    void set_value(float v, bool notify = true);
    bool is_held() const { return held_by_ != kNoPointer; }
    /// Held by one of its keys (not by a pointer).
    bool is_held_by_key() const { return held_by_ == kKeyHold; }

    void pointer_down(const PointerData& p) override;
    void pointer_drag(const PointerData& p) override;
    void pointer_up(const PointerData& p, bool over) override;
    // The input step's key work, called by the UI after the pointer events: first every
    // slider lets go of keys no longer held, then every slider takes keys newly pressed (a
    // release that follows its bindings cannot undo a press made in the same frame).
    void key_release_step(const Input& input);
    void key_press_step(const Input& input);

protected:
    void on_enable() override;
    void on_disable() override;

private:
    static constexpr int kKeyHold = kNoPointer + 1;
    void follow(const PointerData& p);
    void release();
    int held_by_ = kNoPointer;
    int key_side_ = 0;       // +1 high keys, -1 low keys, while held by a key
    float grab_offset_ = 0;  // pointer x minus the value's x when taken on the handle
};

/// Calls onPointerDown when a pointer goes down on the object and onPointerUp when it
/// goes up again, wherever it is then (pedals held down). Hidden or disabled while held, it
/// lets go at once with onPointerUp (once per finger), so a pedal never stays pressed.
class PointerEvents : public Component, public PointerHandler {
public:
    std::vector<Binding> onPointerDown;
    std::vector<Binding> onPointerUp;
    Color pressedColor{0.62f, 0.62f, 0.62f, 1};  ///< tint of the Image while held

    static void describe(Describe<PointerEvents>& d);

    bool is_held() const { return held_ > 0; }
    /// Tint for the Image on the same object: pressedColor while held, else white.
    Color tint() const { return is_held() ? pressedColor : Color::white(); }

    void pointer_down(const PointerData& p) override;
    void pointer_up(const PointerData& p, bool over) override;

protected:
    void on_disable() override;

private:
    int held_ = 0;
};

/// A steering wheel turned by dragging around its centre: angle in degrees, positive
/// clockwise on screen (to the right), within ±maxAngle. Let go, it turns back to 0 at
/// returnSpeed degrees per second of real time. While nobody holds it (and its angle is 0)
/// the picture turns with the input axis `followAxis` (the keyboard's steering: axis ×
/// maxAngle, at returnSpeed), without changing `angle`.
class SteeringWheel : public Component, public PointerHandler {
public:
    float maxAngle = 180;
    float returnSpeed = 360;
    float angle = 0;
    std::string followAxis = "Horizontal";  ///< empty: the picture shows `angle` only

    static void describe(Describe<SteeringWheel>& d);

    /// angle / maxAngle, -1..1.
    float input() const { return maxAngle > 0 ? angle / maxAngle : 0; }
    bool is_held() const { return held_by_ != kNoPointer; }
    /// The angle the picture is drawn at, degrees clockwise.
    float shown_angle() const { return is_held() || angle != 0 ? angle : shown_; }

    void pointer_down(const PointerData& p) override;
    void pointer_drag(const PointerData& p) override;
    void pointer_up(const PointerData& p, bool over) override;

protected:
    void update() override;
    void on_disable() override { held_by_ = kNoPointer; }

private:
    int held_by_ = kNoPointer;
    float last_pointer_angle_ = 0;
    float shown_ = 0;
};

}  // namespace bw
