// Frames of the game's menus in the window (1280 x 720, SDL's offscreen driver when there is no
// display), each screen reached as a player reaches it: `screen` 0 the main menu, 1 the main
// menu with the pointer resting on Play, 2, 3 and 4 the engineer, vehicle and level choices,
// 5 the settings screen, 6 the pause dialog over level 1 (time stopped). Each iteration is one
// engine frame of 1/60 s, which draws and presents the window's frame unless it looks the same as
// the one on screen
// (`redraw:0`, as the game runs) or always (`redraw:1`, every frame drawn). `drawn` is the
// share of frames drawn, `cpu_ms` the CPU time of all the process's threads (llvmpipe's
// included) per frame; a glFinish every 30th frame counts queued work.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "bench/bench_game.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace {

using namespace bw;

// The `screen` argument.
enum Screen { kMain, kMainHover, kEngineer, kVehicle, kLevels, kSettings, kPause };

// The player's steps to a screen, and what shows there.
std::string steps_to(int screen) {
    const std::string main = "load MainMenu\nwait 6\n";
    const std::string engineer = main + "click /Canvas/MainMenu/Play\nwait 6\n";
    const std::string vehicle = engineer + "click /Canvas/Screens/CharacterScreen/Choose\nwait 6\n";
    switch (screen) {
        case kMain:
        case kMainHover:
            return main + "expect active /Canvas/MainMenu true\n";
        case kEngineer:
            return engineer + "expect active /Canvas/Screens/CharacterScreen true\n";
        case kVehicle:
            return vehicle + "expect active /Canvas/Screens/VehicleScreen true\n";
        case kLevels:
            return vehicle + "click /Canvas/Screens/VehicleScreen/Choose\nwait 6\n" +
                   "expect active /Canvas/Screens/LevelScreen true\n";
        case kSettings:
            return main + "click /Canvas/MainMenu/Settings\nwait 1\n" +
                   "expect active /Canvas/SettingsPanel true\n";
        case kPause:
            return "load GamePlay\nclick /Canvas/ObjectiveDialog/Box/Ok\n"
                   "click /Canvas/PauseButton\nwait 6\nexpect timescale 0\n";
    }
    return {};
}

GraphicsDef def_for(bool redraw) {
    GraphicsDef def;
    def.window_mode = true;
    def.skip_unchanged = !redraw;
    return def;
}

struct Menu : bench::BenchGame {
    Menu(int screen, bool redraw) : BenchGame(def_for(redraw)) {
        if (!graphics) return;
        // The interstitials of the menus and the pause run out within the waits.
        std::string log;
        if (!play(steps_to(screen), &log)) return;
        if (log.find("FAIL") != std::string::npos || log.find("error") != std::string::npos) {
            error = log;
            return;
        }
        if (screen == kMainHover) {
            UI& ui = UI::of(*engine);
            GameObject* button = engine->world().find_path("/Canvas/MainMenu/Play");
            std::optional<ScreenRect> r = button ? ui.rect_of(*button) : std::nullopt;
            if (!r) {
                error = "no Play button";
                return;
            }
            Input::of(*engine).pointer_move(r->center().x, r->center().y);
            for (int i = 0; i < 60; ++i)  // the hover tint settles
                engine->frame(1.0f / 60.0f);
        }
    }
};

// CPU time of every thread of the process so far, in seconds.
double process_cpu() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return s(u.ru_utime) + s(u.ru_stime);
}

// BW_BENCH_SHOTS=DIR: each screen's picture as the timed frames start, DIR/screen-N.png.
void save_picture(Menu& m, int screen) {
    const char* dir = std::getenv("BW_BENCH_SHOTS");
    if (!dir || !*dir) return;
    m.graphics->draw_frame();
    std::string error;
    const std::string file = std::string(dir) + "/screen-" + std::to_string(screen) + ".png";
    if (!m.graphics->save_screenshot(file, &error)) std::fprintf(stderr, "%s\n", error.c_str());
}

[[gnu::noinline]] void draw_frames(benchmark::State& state, Menu& m) {
    int frames = 0;
    for (auto _ : state) {
        m.engine->frame(1.0f / 60.0f);
        if (++frames % 30 == 0) m.graphics->renderer().finish();
    }
    m.graphics->renderer().finish();
}

void BM_Menu(benchmark::State& state) {
    Menu m(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (!m.graphics || !m.error.empty()) {
        state.SkipWithError(m.error.c_str());
        return;
    }
    save_picture(m, static_cast<int>(state.range(0)));
    const std::uint64_t drawn = m.graphics->presented_frames();
    const double cpu = process_cpu();
    draw_frames(state, m);
    const double timed = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = (process_cpu() - cpu) * 1000.0 / std::max(1.0, timed);
    state.counters["fps"] = benchmark::Counter(timed, benchmark::Counter::kIsRate);
    state.counters["drawn"] =
        static_cast<double>(m.graphics->presented_frames() - drawn) / std::max(1.0, timed);
}

void screens(benchmark::internal::Benchmark* b) {
    b->ArgNames({"screen", "redraw"});
    for (int screen = kMain; screen <= kPause; ++screen)
        for (int redraw : {0, 1})
            b->Args({screen, redraw});
}
BENCHMARK(BM_Menu)->Apply(screens)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

}  // namespace

BENCHMARK_MAIN();
