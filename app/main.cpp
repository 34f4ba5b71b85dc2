// bridgeworks: the game executable (window, screenshot or headless; scenario runner).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/frame_pacer.h"
#include "app/game_setup.h"
#include "app/guarded.h"
#include "app/options.h"
#include "app/run_scenario.h"
#include "platform/render/graphics.h"

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// Longest frame the game is told about: after a stall (a drag of the window, a breakpoint) it
// resumes instead of jumping ahead.
constexpr float kMaxFrame = 0.1f;

int fail(const std::string& line) {
    std::fprintf(stderr, "bridgeworks: %s\n", line.c_str());
    return 2;
}

bool has_display() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

bw::GraphicsDef graphics_def(bool window_mode, const bw::AppOptions& o) {
    bw::GraphicsDef def;
    def.window_mode = window_mode;
    def.vsync = o.fps != 0;
    // Unpaced runs measure the drawing: every frame is drawn, changed or not.
    def.skip_unchanged = o.fps != 0;
    def.shadow_quality = o.shadows;
    def.fallback_font = std::string(BW_DEFAULT_ASSETS) + "/fonts/DejaVuSans.ttf";
    return def;
}

}  // namespace

namespace {

int run(int argc, char** argv) {
    using namespace bw;
    std::vector<std::string> args(argv + 1, argv + argc);
    OptionsResult parsed = parse_options(args);
    if (!parsed.ok()) return fail(parsed.error);
    const AppOptions& o = parsed.options;
    if (o.help) {
        std::fputs(usage_text().c_str(), stdout);
        return 0;
    }
    const bool screenshot = !o.screenshot.empty();
    const bool window_mode = !o.headless && !screenshot;

    GameSetup setup;
    setup.assets_dir = o.assets_dir.empty() ? BW_DEFAULT_ASSETS : o.assets_dir;
    setup.platform = o.platform;
    setup.headless = !window_mode;

    if (!o.script.empty()) return run_scenario_file(o.script, setup, o.data_dir);

    setup.data_dir = o.data_dir.empty() ? default_data_dir() : o.data_dir;
    if (window_mode && !has_display() && !std::getenv("SDL_VIDEODRIVER"))
        return fail(
            "no display to open the window on (DISPLAY is not set); use --headless, "
            "or --screenshot FILE.png");
    // A screenshot needs no X server: SDL's offscreen driver renders through EGL.
    if (screenshot && !has_display()) setenv("SDL_VIDEODRIVER", "offscreen", 0);

    setup.log_file = true;
    SetupResult made = make_game_engine(setup);
    if (!made.engine) return fail(made.error);
    Engine& engine = *made.engine;

    Graphics* graphics = nullptr;
    if (window_mode || screenshot) {
        std::string error;
        std::unique_ptr<Graphics> g =
            Graphics::create(engine, graphics_def(window_mode, o), &error);
        if (!g) return fail("cannot draw: " + error);
        graphics = &engine.add(std::move(g));
    }

    std::string error;
    if (o.scene.empty() ? !engine.scenes().load_now("0", &error)
                        : !engine.scenes().load_now(o.scene, &error))
        return fail(error);

    if (screenshot) {
        int frames = o.frames < 0 ? 1 : o.frames;
        for (int frame = 0; frame < frames && !engine.quit_requested(); ++frame)
            engine.frame(kHeadlessFrame);
        graphics->draw_frame();
        if (!graphics->save_screenshot(o.screenshot, &error)) return fail(error);
        return 0;
    }

    if (!window_mode) {
        for (int frame = 0; (o.frames < 0 || frame < o.frames) && !engine.quit_requested(); ++frame)
            engine.frame(kHeadlessFrame);
        return 0;
    }

    using Clock = std::chrono::steady_clock;
    // Paced to the display: vsync where the driver honours it, else a sleep until the next
    // frame time of the target rate (software GL would otherwise draw a menu at 130 fps).
    FramePacer pacer(o.fps);
    auto last = Clock::now();
    for (int frame = 0; (o.frames < 0 || frame < o.frames) && !engine.quit_requested(); ++frame) {
        graphics->poll_events();
        if (graphics->close_requested()) break;
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine.frame(frame == 0 ? kHeadlessFrame : std::clamp(dt, 0.0f, kMaxFrame));
        pacer.wait();
    }
    engine.log().info("graphics: " + std::to_string(graphics->presented_frames()) +
                      " frames drawn, " + std::to_string(graphics->unchanged_frames()) +
                      " unchanged ones left out");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return bw::run_guarded([&] { return run(argc, argv); });
}
