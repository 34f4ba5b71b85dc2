// UI: the cost of one layout pass and of one hit test over a canvas of 200 elements.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_types.h"

namespace {

namespace fs = std::filesystem;

// A canvas of 20 panels, each with 9 buttons (with labels) in a grid: 200 elements.
std::string canvas_scene() {
    std::string s =
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)";
    for (int p = 0; p < 20; ++p) {
        if (p) s += ",";
        // Panels sit five to a row, 160 apart across and 120 down, so panel 7 is at (320, 120).
        // Three 45-wide cells with two gaps of 5 take 145 of the 150 width, and three rows of 30
        // take 100 of the 110 height.
        s +=
            R"({"name": "Panel)" + std::to_string(p) +
            R"(", "components": [{"type": "Rect", "anchor": [0, 0], "pos": [)" +
            std::to_string((p % 5) * 160) + ", " + std::to_string((p / 5) * 120) +
            R"(], "size": [150, 110]}, {"type": "Image"}, {"type": "GridLayout", "cellSize": [45, 30], "spacing": [5, 5], "columns": 3}], "children": [)";
        for (int b = 0; b < 9; ++b) {
            if (b) s += ",";
            s += R"({"name": "B)" + std::to_string(b) +
                 R"(", "components": [{"type": "Rect"}, {"type": "Image"}, {"type": "Button"}]})";
        }
        s += "]}";
    }
    s += "]}]}";
    return s;
}

// Writes a one-scene project to a temporary directory, loads it into an engine and runs one frame,
// so the benchmarks start from a live canvas. The destructor removes the directory.
struct Fixture {
    fs::path dir;
    std::unique_ptr<bw::Engine> engine;
    Fixture() {
        // The UI types are registered before the scene that names them is loaded.
        bw::register_ui_types();
        // The process id keeps two runs at the same time out of each other's directory.
        dir = fs::temp_directory_path() / ("bw_ui_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir / "scenes");
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // fully written before the engine is created.
        std::ofstream(dir / "build.json") << R"({"scenes": ["Ui"]})";
        std::ofstream(dir / "scenes" / "Ui.json") << canvas_scene();
        bw::debug_log().set_echo(false);
        engine = std::make_unique<bw::Engine>(dir.string());
        engine->set_screen_size(1280, 720);
        engine->scenes().read_build_order(nullptr);
        engine->scenes().load_now("Ui");
        engine->frame(1.0f / 60);
    }
    ~Fixture() {
        // Members are destroyed after this body runs, so the engine is released explicitly to end
        // it before its project directory goes.
        engine.reset();
        fs::remove_all(dir);
    }
};

void BM_UiLayout200(benchmark::State& state) {
    Fixture f;
    bw::UI& ui = bw::UI::of(*f.engine);
    for (auto _ : state) {
        ui.layout();
        // DoNotOptimize keeps the compiler from discarding a result that nothing else reads.
        benchmark::DoNotOptimize(ui.nodes().data());
    }
    state.counters["nodes"] = static_cast<double>(ui.nodes().size());
}
BENCHMARK(BM_UiLayout200)->Unit(benchmark::kMicrosecond);

void BM_UiHitTest200(benchmark::State& state) {
    Fixture f;
    bw::UI& ui = bw::UI::of(*f.engine);
    // One layout outside the timed loop leaves just the hit test to be measured.
    ui.layout();
    float x = 0;
    for (auto _ : state) {
        // The point moves 7 to the right on each pass: 7, 14, up to 1274, then back to 0. The
        // tests are thus spread along the line y = 360 instead of repeating one spot.
        x = x > 1270 ? 0 : x + 7;
        benchmark::DoNotOptimize(ui.hit({x, 360}));
    }
}
BENCHMARK(BM_UiHitTest200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
