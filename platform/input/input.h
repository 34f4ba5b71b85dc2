// Input: keys, the mouse pointer, touches and named axes, as one engine subsystem.
//
// The window layer (or the scenario runner) feeds events between frames through
// key_down/key_up, pointer_move/pointer_button, touch and set_controller_axis; game code
// reads the state during the frame. Held states and positions change as events arrive;
// the "went down / went up this frame" edges stay set until the end of the frame that
// follows them. Pointer and touch events are also kept in order for the UI, which takes
// them in its input step (step 4 of the main loop).
//
// Key names are lower-case SDL key names: "escape", "a", "left", "space", "f11", "return".
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace bw {

enum class TouchPhase { began, moved, stationary, ended };

struct Touch {
    int id = 0;
    Vec2 position;  // pixels from the top-left of the screen
    TouchPhase phase = TouchPhase::began;
};

/// One pointer event, in arrival order. The mouse is pointer kMousePointer; a touch is
/// the pointer of its id.
struct PointerEvent {
    enum class Kind { down, move, up };
    int pointer = 0;
    Kind kind = Kind::move;
    Vec2 position;
    uint64_t frame = 0;  // frame count when it arrived
};

class Input : public Subsystem {
public:
    static constexpr int kMousePointer = -1;

    explicit Input(Engine& engine) : engine_(engine) {}

    /// The engine's input; added on first use.
    static Input& of(Engine& engine);

    // Events, fed by the window layer and the scenario runner.
    /// A key went down; names are case-insensitive SDL key names.
    void key_down(std::string_view name);
    void key_up(std::string_view name);
    /// The mouse moved to (x, y) pixels from the top-left of the screen.
    void pointer_move(float x, float y);
    /// A mouse button (0 left, 1 right, 2 middle) went down or up at the current position.
    void pointer_button(bool down, int button = 0);
    /// A finger touched, moved or lifted at (x, y) pixels.
    void touch(int id, TouchPhase phase, float x, float y);
    /// A game controller stick on `axis` ("Horizontal" by default), -1..1; 0 when centred.
    void set_controller_axis(float value, std::string_view axis = "Horizontal");
    /// Holds `axis` at `value` until changed or cleared (overrides keys and controller).
    void set_axis(std::string_view axis, float value);
    void clear_axis(std::string_view axis);

    // State, read during the frame.
    bool key_held(std::string_view name) const;
    /// The key went down since the end of the last frame.
    bool key_went_down(std::string_view name) const;
    bool key_went_up(std::string_view name) const;
    /// The back key (Escape; the phone's back button arrives as Escape) went down this frame
    /// and nothing has used it yet.
    bool back_pressed() const { return !back_used_ && key_went_down("escape"); }
    /// Marks this frame's back press as used (the UI's BackKey did): back_pressed() reads
    /// false for the rest of the frame.
    void use_back() { back_used_ = true; }

    Vec2 pointer_position() const { return pointer_; }
    bool pointer_held(int button = 0) const;
    bool pointer_went_down(int button = 0) const;
    bool pointer_went_up(int button = 0) const;

    /// Fingers on the screen this frame, and those lifted this frame (phase ended).
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* find_touch(int id) const;

    /// Named axis in -1..1. "Horizontal": held value if set, else A/D and left/right
    /// keys (-1, 0 or +1), else the controller stick. "Vertical": the same with W/S and
    /// up/down. Other names: the held value or the controller value, else 0.
    float axis(std::string_view name) const;

    /// Takes the pointer events that arrived so far, in order (the UI does this).
    std::vector<PointerEvent> take_pointer_events();

    /// Clears the edges and lifted touches; drops pointer events nobody took.
    void end_frame(float real_dt) override;

private:
    static std::string normalize(std::string_view name);
    void push_event(int pointer, PointerEvent::Kind kind, Vec2 pos);
    float key_axis(const char* neg1, const char* neg2, const char* pos1, const char* pos2) const;

    Engine& engine_;
    std::set<std::string, std::less<>> held_, went_down_, went_up_;
    Vec2 pointer_;
    bool buttons_[3] = {false, false, false};
    bool buttons_down_[3] = {false, false, false};
    bool buttons_up_[3] = {false, false, false};
    std::vector<Touch> touches_;
    std::map<std::string, float, std::less<>> held_axes_, controller_axes_;
    std::vector<PointerEvent> events_;
    bool back_used_ = false;
};

}  // namespace bw
