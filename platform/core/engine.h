// The Engine: the one context through which the game reaches the world, time, scenes
// and resources, and the frame function that runs the main loop.
//
// Each frame, in this order:
//   1. a pending scene load is carried out;
//   2. creation and enable steps of new objects have run when they were made; start steps
//      of every enabled component that has not started;
//   3. fixed steps while the accumulated game time allows (0.02 s each): fixed_update of
//      components, then each subsystem's fixed step (physics: simulate, then trigger and
//      collision callbacks);
//   4. each subsystem's input step (input is read, UI events are dispatched);
//   5. update of components, then due timed sequences and scheduled calls, then
//      late_update of components and each subsystem's late step;
//   6. each subsystem's render step (window mode only);
//   then what was destroyed during the frame is deleted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/debug_draw.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scenes.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace bw {

/// An engine module with optional frame hooks (physics, input, UI, audio, rendering).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void fixed_step(float /*dt*/) {}
    virtual void input_step() {}
    virtual void late_step() {}
    virtual void render() {}
    /// Called once per frame after the render step, with the real frame time.
    virtual void end_frame(float /*real_dt*/) {}
};

/// Which input branch the game takes (touch controls on phones).
enum class Platform { desktop, phone };

class Engine {
public:
    /// An engine on the assets folder `assets_dir` (holding build.json, scenes/, resources/).
    explicit Engine(std::string assets_dir);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine (the one constructed last and not yet destroyed).
    static Engine& current();
    static bool has_current();

    World& world() { return *world_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Scenes& scenes() { return *scenes_; }
    Resources& resources() { return *resources_; }
    Log& log() { return debug_log(); }
    DebugDraw& debug_draw() { return debug_draw_; }

    /// Adds a subsystem; its hooks run in the order subsystems were added.
    template <class T>
    T& add(std::unique_ptr<T> subsystem) {
        T& ref = *subsystem;
        subsystems_.push_back(std::move(subsystem));
        return ref;
    }
    /// The subsystem of type T, or nullptr.
    template <class T>
    T* find() const {
        for (const auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    /// Runs one frame of `real_dt` seconds.
    void frame(float real_dt);

    Platform platform() const { return platform_; }
    void set_platform(Platform p) { platform_ = p; }
    /// Screen size in pixels (the window's drawable, or as set headless).
    int screen_width() const { return screen_w_; }
    int screen_height() const { return screen_h_; }
    void set_screen_size(int w, int h) {
        screen_w_ = w;
        screen_h_ = h;
    }
    bool headless() const { return headless_; }
    void set_headless(bool h) { headless_ = h; }

    /// Asks the application to end after this frame.
    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

private:
    Time time_;
    DebugDraw debug_draw_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Scenes> scenes_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    Engine* previous_ = nullptr;
    double fixed_accumulator_ = 0;
    uint64_t activations_seen_ = 0;
    Platform platform_ = Platform::desktop;
    int screen_w_ = 1280, screen_h_ = 720;
    bool headless_ = true;
    bool quit_requested_ = false;
};

}  // namespace bw
