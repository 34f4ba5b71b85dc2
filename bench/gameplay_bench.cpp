// Frames of the game's own gameplay scene at 1280 x 720, each level as a player reaches it
// (every level open, through the menus, the objective closed, the gas held where there is
// one, else the crane swung), with the sun's shadows at high and low quality and without,
// side by side. Each iteration is one engine frame
// of 1/60 s, then the frame drawn and presented; frames are submitted as the game loop does
// (the driver draws one while the next is built), with a glFinish every 30th frame so that
// queued work is counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/bench_game.h"
#include "platform/render/light.h"
#include "platform/store/prefs.h"

namespace {

using namespace bw;

// The stored progress of a player with every level open, as the playthroughs use it.
std::string all_levels_open() {
    std::ifstream in(BW_SOURCE_DIR
                     "/tests/scenarios/playthrough/grand-opening/1-drive-over-the-bridge.scn");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("prefs string GameState", 0) == 0) return line;
    return {};
}

// BW_BENCH_STILL=1: nothing is driven or worked, so nothing moves after the start.
bool still() {
    const char* v = std::getenv("BW_BENCH_STILL");
    return v && *v == '1';
}

GraphicsDef offscreen() {
    GraphicsDef def;
    def.window_mode = false;
    return def;
}

struct Level : bench::BenchGame {
    static inline bool told_[11] = {};
    Light* sun = nullptr;

    explicit Level(int level) : BenchGame(offscreen()) {
        if (!graphics) return;
        std::ostringstream script;
        script << all_levels_open() << "\n"
               << "load Boot\nclick /Canvas/TermsPanel/Accept\nwait 0.6\n"
               << "click /Canvas/BonusCanvas/BonusContainer/Collect\n"
               << "click /Canvas/MainMenu/Play\nclick /Canvas/Screens/CharacterScreen/Choose\n"
               << "click /Canvas/Screens/VehicleScreen/Choose\n"
               << "click /Canvas/Screens/LevelScreen/Grid/LevelButton[" << level - 1 << "]\n"
               << "frame 10\nclick /Canvas/ObjectiveDialog/Box/Ok\n"
               << (still() ? ""
                           : "down /Canvas/DrivingControls/Accelerator\n"
                             "slide /Canvas/CraneControls/CraneUpperRoate 0.8\n")
               << "wait 1\n";
        std::string log;
        if (!play(script.str(), &log)) return;
        bool told_more = false;
        // A step the level does not have (no gas pedal on a crane, no crane on a road) is
        // left out; say which, once.
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);)
            if ((line.find("error") != std::string::npos ||
                 line.find("FAIL") != std::string::npos) &&
                !told_[level]) {
                std::fprintf(stderr, "level %d: %s\n", level, line.c_str());
                told_more = true;
            }
        told_[level] = told_[level] || told_more;
        sun = Light::first(engine->world());
    }
};

// BW_BENCH_SHOTS=DIR: each case's picture as the timed frames start,
// DIR/level-L-shadows-S.png (the frames before it are the same from run to run).
void save_picture(Level& l, int level, int shadows) {
    const char* dir = std::getenv("BW_BENCH_SHOTS");
    if (!dir || !*dir) return;
    l.graphics->draw_frame();
    std::string error;
    const std::string file = std::string(dir) + "/level-" + std::to_string(level) + "-shadows-" +
                             std::to_string(shadows) + ".png";
    if (!l.graphics->save_screenshot(file, &error)) std::fprintf(stderr, "%s\n", error.c_str());
}

// Shadow maps drawn in the frame (0 where the renderer does not count them).
template <class Stats>
int shadow_passes_of(const Stats& s) {
    if constexpr (requires { s.shadow_passes; })
        return s.shadow_passes;
    else
        return 0;
}

// The timed frames, apart so that an instruction count can be limited to them
// (valgrind --tool=callgrind --toggle-collect='*draw_frames*'). Returns the shadow maps
// drawn per frame.
[[gnu::noinline]] double draw_frames(benchmark::State& state, Level& l) {
    int frames = 0;
    long shadow_passes = 0;
    for (auto _ : state) {
        l.engine->frame(1.0f / 60.0f);
        l.graphics->draw_frame();
        shadow_passes += shadow_passes_of(l.graphics->stats());
        l.graphics->window().present();
        if (++frames % 30 == 0) l.graphics->renderer().finish();
    }
    l.graphics->renderer().finish();
    return static_cast<double>(shadow_passes) / std::max(1, frames);
}

void BM_GameplayLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const int shadows = static_cast<int>(state.range(1));  // 0 off, 1 low, 2 high
    Level l(level);
    if (!l.graphics) {
        state.SkipWithError(l.error.c_str());
        return;
    }
    if (l.sun) l.sun->shadows = shadows != 0;
    // The quality setting as the settings screen stores it.
    Prefs::of(*l.engine).set_string("shadowQuality", shadows == 1 ? "low" : "high");
    // Warm-up: the driver compiles the shader variants on first use.
    for (int i = 0; i < 10; ++i) {
        l.engine->frame(1.0f / 60.0f);
        l.graphics->draw_frame();
        l.graphics->window().present();
    }
    l.graphics->renderer().finish();
    save_picture(l, level, shadows);
    const double redrawn = draw_frames(state, l);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = l.graphics->stats().draw_calls;
    // Share of frames that drew the shadow map anew.
    state.counters["redrawn"] = redrawn;
    state.counters["triangles"] = static_cast<double>(l.graphics->stats().triangles);
    // Instances drawn in the last frame (the shadow passes' included).
    state.counters["instances"] = l.graphics->stats().instances;
}

// Shadows high, low and off of one level next to each other, level by level.
void levels(benchmark::internal::Benchmark* b) {
    b->ArgNames({"level", "shadows"});
    for (int level = 1; level <= 10; ++level)
        for (int shadows : {2, 1, 0})
            b->Args({level, shadows});
}
BENCHMARK(BM_GameplayLevel)
    ->Apply(levels)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
