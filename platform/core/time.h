// Time: real frame time, game time, time scale and the fixed step.
#pragma once

#include <cstdint>

namespace bw {

class Time {
public:
    static constexpr float kFixedStep = 0.02f;

    /// Game seconds of this frame (real × scale); the fixed step inside fixed steps.
    float delta() const { return in_fixed_step_ ? kFixedStep : delta_; }
    /// Real seconds of this frame.
    float unscaled_delta() const { return unscaled_delta_; }
    float fixed_delta() const { return kFixedStep; }
    /// Game seconds since the start (frozen while the time scale is 0).
    double time() const { return time_; }
    /// Real seconds since the start.
    double real_time() const { return real_time_; }
    float time_scale() const { return scale_; }
    /// Game-time multiplier: 0 freezes fixed steps, timed waits and scheduled calls.
    void set_time_scale(float s) { scale_ = s < 0 ? 0 : s; }
    uint64_t frame_count() const { return frame_; }
    bool in_fixed_step() const { return in_fixed_step_; }

private:
    friend class Engine;
    float delta_ = 0;
    float unscaled_delta_ = 0;
    double time_ = 0;
    double real_time_ = 0;
    float scale_ = 1;
    uint64_t frame_ = 0;
    bool in_fixed_step_ = false;
};

}  // namespace bw
