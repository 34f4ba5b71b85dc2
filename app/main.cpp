// bridgeworks: the game executable (window or headless, scenario runner).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/game_setup.h"
#include "app/options.h"
#include "app/run_scenario.h"

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

int fail(const std::string& line) {
    std::fprintf(stderr, "bridgeworks: %s\n", line.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace bw;
    std::vector<std::string> args(argv + 1, argv + argc);
    OptionsResult parsed = parse_options(args);
    if (!parsed.ok()) return fail(parsed.error);
    const AppOptions& o = parsed.options;
    if (o.help) {
        std::fputs(usage_text().c_str(), stdout);
        return 0;
    }
    GameSetup setup;
    setup.assets_dir = o.assets_dir.empty() ? BW_DEFAULT_ASSETS : o.assets_dir;
    setup.platform = o.platform;
    setup.headless = true;

    if (!o.script.empty()) return run_scenario_file(o.script, setup, o.data_dir);

    setup.data_dir = o.data_dir.empty() ? default_data_dir() : o.data_dir;
    if (!o.screenshot.empty()) return fail("--screenshot needs the window layer, not built yet");
    if (!o.headless) std::fprintf(stderr, "bridgeworks: no window layer yet; running headless\n");

    SetupResult made = make_game_engine(setup);
    if (!made.engine) return fail(made.error);
    for (const auto& w : made.warnings) std::fprintf(stderr, "bridgeworks: %s\n", w.c_str());
    Engine& engine = *made.engine;
    std::string error;
    if (o.scene.empty() ? !engine.scenes().load_now("0", &error)
                        : !engine.scenes().load_now(o.scene, &error))
        return fail(error);
    bool real_time = !o.headless;
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0; (o.frames < 0 || frame < o.frames) && !engine.quit_requested(); ++frame) {
        engine.frame(kHeadlessFrame);
        if (real_time) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    return 0;
}
