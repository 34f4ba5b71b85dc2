// Tweens: timed moves of an object's local position along one axis, in game time, with a
// completion message sent by operation name.
//
//     TweenHandle h = Tween::move_local_x(door, 2.5f, 1.0f, &controller, "DoorOpened");
//     h.cancel();  // stops where it is, sends nothing
//
// The Tweens subsystem steps every running tween in the late step of each frame by the
// frame's game time, so time scale 0 freezes them. A tween started during a frame first
// moves in the next one. Tweens of an object inactive in the hierarchy wait; a tween of a
// destroyed object ends quietly. Several tweens run at once, in the order they were
// started (two on the same axis of one object both write it: the later one wins, and
// each sends its own message).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace bw {

/// How a tween's progress maps to its value: linear, or sine ease in-out (slow start and end).
enum class Ease { linear, in_out };

/// Eased progress of `t` in 0..1 (clamped).
float ease(Ease e, float t);

struct TweenState {
    bool done = false;
    bool cancelled = false;
};

/// A started tween. Empty handles read as not running.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}
    /// Still moving (not finished, cancelled or ended with its object).
    bool is_running() const { return state_ && !state_->done; }
    /// Stops the tween where it is; no completion message is sent.
    void cancel();

private:
    std::shared_ptr<TweenState> state_;
};

class Tweens : public Subsystem {
public:
    explicit Tweens(Engine& engine) : engine_(engine) {}

    /// The engine's tweens, added on first use.
    static Tweens& of(Engine& engine);

    /// Moves local position component `axis` (0 x, 1 y, 2 z) of `object` from its current
    /// value to `to` over `seconds` of game time, then calls operation `method` on `notify`
    /// (when both are given and `notify` still exists). `seconds` <= 0 ends on the next step.
    TweenHandle move_local(GameObject& object, int axis, float to, float seconds,
                           GameObject* notify = nullptr, std::string method = {},
                           Ease ease = Ease::in_out);
    /// Cancels every tween of `object`.
    void stop(const GameObject& object);
    /// Tweens still running.
    size_t running_count() const;

    void late_step() override;

private:
    struct Running {
        Ref<GameObject> object;
        Ref<GameObject> notify;
        std::string method;
        std::shared_ptr<TweenState> state;
        int axis = 0;
        float from = 0, to = 0;
        double duration = 0, elapsed = 0;
        uint64_t start_frame = 0;
        Ease ease = Ease::in_out;
    };

    Engine& engine_;
    std::vector<Running> tweens_;
};

/// Starting tweens from game code: reaches the object's engine's Tweens.
class Tween {
public:
    /// Moves the LOCAL x of `object` to `to` over `seconds` of game time, then sends
    /// `method` to `notify`. Sine ease in-out unless `ease` says otherwise.
    static TweenHandle move_local_x(GameObject& object, float to, float seconds,
                                    GameObject* notify = nullptr, std::string method = {},
                                    Ease ease = Ease::in_out);
    static TweenHandle move_local_y(GameObject& object, float to, float seconds,
                                    GameObject* notify = nullptr, std::string method = {},
                                    Ease ease = Ease::in_out);
    static TweenHandle move_local_z(GameObject& object, float to, float seconds,
                                    GameObject* notify = nullptr, std::string method = {},
                                    Ease ease = Ease::in_out);
    /// Cancels every tween of `object`.
    static void stop(GameObject& object);
};

}  // namespace bw
