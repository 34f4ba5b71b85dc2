/*
 * Gathers key, mouse, touch and controller input and answers queries about it. Reports update
 * lasting state, such as held keys and axes, and one-frame marks such as went_down_. Pointer and
 * touch changes also enter one queue, events_, stamped with the frame count and drained by
 * take_pointer_events. end_frame has to run after the frame's readers: it clears the marks, which
 * would otherwise show the same press again in the next frame.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cctype>

namespace bw {

// Creates the Input on the first request, so callers with the same engine share one set of state.
Input& Input::of(Engine& engine) {
    if (Input* in = engine.find<Input>()) return *in;
    return engine.add(std::make_unique<Input>(engine));
}

std::string Input::normalize(std::string_view name) {
    std::string s(name);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, and a plain char may be negative for non-ASCII bytes.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void Input::key_down(std::string_view name) {
    std::string key = normalize(name);
    // Key repeat of a held key is not a new press.
    if (held_.count(key)) return;
    held_.insert(key);
    went_down_.insert(std::move(key));
}

void Input::key_up(std::string_view name) {
    std::string key = normalize(name);
    // A release without a recorded press leaves no mark. A press and release within one frame
    // leave the key in both went_down_ and went_up_, although key_held is already false.
    if (held_.erase(key) == 0) return;
    went_up_.insert(std::move(key));
}

bool Input::key_held(std::string_view name) const {
    return held_.count(normalize(name)) != 0;
}

bool Input::key_went_down(std::string_view name) const {
    return went_down_.count(normalize(name)) != 0;
}

bool Input::key_went_up(std::string_view name) const {
    return went_up_.count(normalize(name)) != 0;
}

void Input::push_event(int pointer, PointerEvent::Kind kind, Vec2 pos) {
    events_.push_back({pointer, kind, pos, engine_.time().frame_count()});
}

void Input::pointer_move(float x, float y) {
    pointer_ = {x, y};
    push_event(kMousePointer, PointerEvent::Kind::move, pointer_);
}

void Input::pointer_button(bool down, int button) {
    if (button < 0 || button > 2) return;
    size_t b = static_cast<size_t>(button);
    // A repeated report of the same state is dropped, so holding a button gives one mark and, for
    // button 0, one event.
    if (buttons_[b] == down) return;
    buttons_[b] = down;
    (down ? buttons_down_ : buttons_up_)[b] = true;
    // Only the primary button works the UI.
    if (button == 0)
        push_event(kMousePointer, down ? PointerEvent::Kind::down : PointerEvent::Kind::up,
                   pointer_);
}

bool Input::pointer_held(int button) const {
    return button >= 0 && button <= 2 && buttons_[button];
}
bool Input::pointer_went_down(int button) const {
    return button >= 0 && button <= 2 && buttons_down_[button];
}
bool Input::pointer_went_up(int button) const {
    return button >= 0 && button <= 2 && buttons_up_[button];
}

void Input::touch(int id, TouchPhase phase, float x, float y) {
    Vec2 pos{x, y};
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
    // An ended touch stays in touches_ until end_frame, so being listed is not enough to count as
    // down; the same id may begin again before then.
    bool down = it != touches_.end() && it->phase != TouchPhase::ended;
    switch (phase) {
        case TouchPhase::began:
        case TouchPhase::moved:
        case TouchPhase::stationary:
            if (!down) {
                // A finger we have not seen go down (or a new touch) begins here.
                if (it == touches_.end()) {
                    touches_.push_back({id, pos, TouchPhase::began});
                } else {
                    *it = {id, pos, TouchPhase::began};
                }
                push_event(id, PointerEvent::Kind::down, pos);
            } else if (phase == TouchPhase::moved) {
                it->position = pos;
                // A touch that begins and moves within one frame stays began, so code that polls
                // once per frame still sees its start, at the newest position.
                if (it->phase != TouchPhase::began) it->phase = TouchPhase::moved;
                push_event(id, PointerEvent::Kind::move, pos);
            }
            break;
        case TouchPhase::ended:
            // An end for an unknown or already ended id is ignored, so a down event is followed by
            // at most one up.
            if (!down) return;
            it->position = pos;
            it->phase = TouchPhase::ended;
            push_event(id, PointerEvent::Kind::up, pos);
            break;
    }
}

const Touch* Input::find_touch(int id) const {
    for (const Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

void Input::set_controller_axis(float value, std::string_view axis) {
    controller_axes_[std::string(axis)] = clampf(value, -1, 1);
}

void Input::set_axis(std::string_view axis, float value) {
    held_axes_[std::string(axis)] = clampf(value, -1, 1);
}

void Input::clear_axis(std::string_view axis) {
    if (auto it = held_axes_.find(axis); it != held_axes_.end()) held_axes_.erase(it);
}

float Input::key_axis(const char* neg1, const char* neg2, const char* pos1,
                      const char* pos2) const {
    float v = 0;
    if (key_held(neg1) || key_held(neg2)) v -= 1;
    if (key_held(pos1) || key_held(pos2)) v += 1;
    return v;
}

float Input::axis(std::string_view name) const {
    // A value from set_axis wins over keys and controller, even when it is 0.
    if (auto it = held_axes_.find(name); it != held_axes_.end()) return it->second;
    float keys = 0;
    if (name == "Horizontal") keys = key_axis("a", "left", "d", "right");
    if (name == "Vertical") keys = key_axis("s", "down", "w", "up");
    // Opposite keys cancel to 0 and fall through to the controller: with a and d both held and the
    // controller at 0.5, Horizontal is 0.5.
    if (keys != 0) return keys;
    if (auto it = controller_axes_.find(name); it != controller_axes_.end()) return it->second;
    return 0;
}

std::vector<PointerEvent> Input::take_pointer_events() {
    std::vector<PointerEvent> out;
    // The swap empties the queue, so a second call gets only events that arrived in between.
    out.swap(events_);
    return out;
}

void Input::end_frame(float) {
    back_used_ = false;
    went_down_.clear();
    went_up_.clear();
    for (int b = 0; b < 3; ++b)
        buttons_down_[b] = buttons_up_[b] = false;
    // Ended touches must go before the loop below, which would turn them stationary and leave them
    // counting as down.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::ended; }),
                   touches_.end());
    for (Touch& t : touches_)
        t.phase = TouchPhase::stationary;
    // Events that arrived before this frame began were this frame's to take; those that
    // arrived during it (after the input step) wait for the next one.
    uint64_t now = engine_.time().frame_count();
    // With now at 10, an event stamped 9 is dropped and one stamped 10 stays queued.
    events_.erase(std::remove_if(events_.begin(), events_.end(),
                                 [now](const PointerEvent& e) { return e.frame < now; }),
                  events_.end());
}

}  // namespace bw
