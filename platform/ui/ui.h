// The UI subsystem: lays out every canvas on the screen, hit-tests pointers front to back
// and sends the controls their press, drag, release and click, in the input step of each
// frame (step 4 of the main loop), from the pointer events Input collected.
//
// Canvases cover the safe area: the screen less the advertising banner's strip along the
// bottom while a banner is shown (Services::banner_height), so nothing is laid out under it.
//
// Draw order: canvases by sortingOrder, then in scene order; within a canvas, an object
// before its children and children in order. Later is in front. The renderer walks
// nodes() after layout() and draws each node's Image, then its Text, in that order.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace bw {

class Input;
class Slider;
struct PointerEvent;

/// One active UI object in draw order, with its box in screen pixels.
struct UiNode {
    GameObject* object = nullptr;  ///< valid until the objects change; lay out again then
    ScreenRect rect;
    int depth = 0;  ///< 0 for the canvas
    /// Product of the local scales of the object and its parents below the canvas: what
    /// its contents (a text's size) are scaled by.
    Vec2 scale{1, 1};
};

class UI : public Subsystem {
public:
    explicit UI(Engine& engine);

    /// The engine's UI; added on first use (with Input before it).
    static UI& of(Engine& engine);

    /// Lays out, then dispatches the pointer events that arrived since the last step, then
    /// lets the sliders that have keys follow the keyboard; then gives a back press to the
    /// frontmost BackKey shown (platform/ui/back_key.h).
    void input_step() override;
    /// A slider with keys, to be given the key work of each input step while it runs.
    void watch_keys(Slider& slider);

    /// Computes the box of every active object under an active canvas, for the current
    /// screen size.
    void layout();
    /// Active UI objects in draw order (from the last layout()).
    const std::vector<UiNode>& nodes() const { return nodes_; }
    /// The object's box in screen pixels (last layout); none when not shown on a canvas.
    std::optional<ScreenRect> rect_of(const GameObject& object) const;
    /// Screen pixels per reference pixel (last layout).
    float scale() const { return scale_; }
    /// The part of the screen the canvases cover (last layout): all of it, less the banner
    /// strip while a banner is shown.
    const ScreenRect& safe_area() const { return safe_; }
    /// The safe area of a `width` x `height` screen of this engine now.
    ScreenRect safe_area_for(int width, int height) const;

    /// The frontmost object at `point` (screen pixels) that takes the pointer, or nullptr.
    GameObject* hit(Vec2 point) const;
    /// The object whose controls receive a pointer that went down on `hit`: `hit` or its
    /// nearest parent with an enabled control; nullptr when none.
    static GameObject* control_owner(GameObject* hit);

    /// Shown on screen as far as the UI can tell: active in the hierarchy, under an enabled
    /// canvas, and when it has an enabled Image or Text, one of them has alpha above 0.
    /// None for an object that is not under a canvas.
    std::optional<bool> visible(const GameObject& object) const;

    // A synthetic finger, through the same pointer path as a person's (Input touches):
    // the events are dispatched in the next input step. False with `error` set when the
    // object is not shown on a canvas (or, for slide, has no Slider).
    /// Touches the centre of the object and lifts at once.
    bool click(GameObject& object, std::string* error = nullptr);
    /// Puts a finger down on the centre of the object and keeps it there.
    bool press(GameObject& object, std::string* error = nullptr);
    /// Lifts the finger that press() put on the object (at the object's centre).
    bool release(GameObject& object, std::string* error = nullptr);
    /// Takes hold of the slider at its value, drags to `value` (0..1) and lets go.
    bool slide(GameObject& object, float value, std::string* error = nullptr);

private:
    struct Held {
        Ref<GameObject> owner;  // empty: the press went on nothing that takes the pointer
    };

    void visit(GameObject& object, const ScreenRect& rect, int depth, Vec2 scale);
    ScreenRect place_child(GameObject& parent, GameObject& child, const ScreenRect& rect,
                           Vec2 parent_scale, int& grid_index);
    void dispatch(const PointerEvent& e);
    void back();
    std::optional<Vec2> centre_of(GameObject& object, std::string* error);
    int new_finger() { return next_finger_++; }

    Engine& engine_;
    Input& input_;
    float scale_ = 1;
    ScreenRect safe_;
    std::vector<UiNode> nodes_;
    std::unordered_map<const GameObject*, size_t> index_;
    std::unordered_map<int, Held> held_;
    std::vector<std::pair<Ref<GameObject>, int>> pressed_fingers_;
    std::vector<Ref<Slider>> keyed_sliders_;
    int next_finger_ = 1 << 20;  // far from the ids of real fingers
};

}  // namespace bw
