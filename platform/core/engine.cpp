#include "platform/core/engine.h"

#include <algorithm>

namespace bw {

namespace {
Engine* g_current = nullptr;
// At most this much game time is caught up in fixed steps per frame.
constexpr double kMaxFixedCatchUp = 0.25;
}  // namespace

Engine::Engine(std::string assets_dir) : previous_(g_current) {
    g_current = this;
    world_ = std::make_unique<World>(*this);
    resources_ = std::make_unique<Resources>(*this, std::move(assets_dir));
    scenes_ = std::make_unique<Scenes>(*this);
}

Engine::~Engine() {
    // Scene objects go first: their disable and destroy steps may still use subsystems.
    world_.reset();
    while (!subsystems_.empty())
        subsystems_.pop_back();
    scenes_.reset();
    resources_.reset();
    g_current = previous_;
}

Engine& Engine::current() {
    BW_ASSERT(g_current != nullptr);
    return *g_current;
}

bool Engine::has_current() {
    return g_current != nullptr;
}

void Engine::frame(float real_dt) {
    Time& t = time_;
    ++t.frame_;
    t.unscaled_delta_ = real_dt;
    t.delta_ = real_dt * t.scale_;
    t.time_ += static_cast<double>(t.delta_);
    t.real_time_ += static_cast<double>(real_dt);

    debug_draw_.begin_frame(real_dt);
    // 1. Scene load asked for during the last frame.
    scenes_->apply_pending();
    // A scene made active since the last frame starts a fresh fixed-step clock: its physics
    // then runs the same whatever came before it (the steps left over from the last scene).
    if (scenes_->activations() != activations_seen_) {
        activations_seen_ = scenes_->activations();
        fixed_accumulator_ = 0;
    }
    // 2. Start steps.
    world_->run_pending_starts();
    // 3. Fixed steps.
    fixed_accumulator_ =
        std::min(fixed_accumulator_ + static_cast<double>(t.delta_), kMaxFixedCatchUp);
    while (fixed_accumulator_ + 1e-9 >= Time::kFixedStep) {
        fixed_accumulator_ -= Time::kFixedStep;
        t.in_fixed_step_ = true;
        world_->run_fixed_updates();
        for (size_t i = 0; i < subsystems_.size(); ++i)
            subsystems_[i]->fixed_step(Time::kFixedStep);
        t.in_fixed_step_ = false;
    }
    // 4. Input and UI events.
    for (size_t i = 0; i < subsystems_.size(); ++i)
        subsystems_[i]->input_step();
    // 5. Per-frame steps, sequences and scheduled calls, late steps.
    world_->run_pending_starts();
    world_->run_updates();
    world_->run_sequences_and_invokes();
    world_->run_late_updates();
    for (size_t i = 0; i < subsystems_.size(); ++i)
        subsystems_[i]->late_step();
    // 6. Render.
    for (size_t i = 0; i < subsystems_.size(); ++i)
        subsystems_[i]->render();
    for (size_t i = 0; i < subsystems_.size(); ++i)
        subsystems_[i]->end_frame(real_dt);
    // End of frame: destroyed objects go, background loads advance.
    world_->flush_destroyed();
    scenes_->advance_async();
}

}  // namespace bw
