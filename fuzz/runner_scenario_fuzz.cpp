// The scenario runner on arbitrary scripts: each script that parses runs headless on a small
// scene (UI, progress record, sound, physics) with a store in memory. Nothing may crash or
// hang; every report line is one line, and the run ends with its "N passed, N failed" line.
// Scripts that would run more than kMaxFrames frames, or draw screenshots, are skipped. Include
// lines read the files of fuzz/script_files.h.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include "app/game_setup.h"
#include "fuzz/script_files.h"
#include "platform/core/log.h"
#include "testing/scenario_parser.h"
#include "testing/scenario_runner.h"

namespace {

namespace sc = bw::scenario;

constexpr double kMaxFrames = 600;

// Frames the script would run, as the runner counts them.
double frames_of(const std::vector<sc::Command>& commands) {
    double dt = 1.0 / 60, frames = 0;
    for (const auto& c : commands) {
        if (const auto* d = std::get_if<sc::SetDt>(&c.body)) dt = d->seconds;
        if (const auto* f = std::get_if<sc::Frame>(&c.body)) frames += f->count;
        if (const auto* w = std::get_if<sc::Wait>(&c.body)) frames += std::ceil(w->seconds / dt);
        if (std::holds_alternative<sc::Load>(c.body) ||
            std::holds_alternative<sc::Pointer>(c.body) ||
            std::holds_alternative<sc::Slide>(c.body))
            frames += 1;
        if (std::holds_alternative<sc::Screenshot>(c.body)) return kMaxFrames + 1;
        if (!(frames <= kMaxFrames)) return kMaxFrames + 1;
    }
    return frames;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bw::debug_log().set_echo(false);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    sc::ParseResult parsed = sc::parse_scenario(text, "fuzz.scn", bw::fuzz::script_files(text));
    if (!parsed.ok() || frames_of(parsed.commands) > kMaxFrames) return 0;

    bw::GameSetup setup;
    setup.assets_dir = BW_FUZZ_RUNNER_ASSETS;
    setup.headless = true;
    bw::SetupResult made = bw::make_game_engine(setup);
    if (!made.engine) abort();
    std::ostringstream out;
    bw::ScenarioRunner runner(*made.engine, out);
    const bw::ScenarioRunner::Summary summary = runner.run(parsed.commands);
    const std::string report = out.str();
    const std::string last =
        std::to_string(summary.passed) + " passed, " + std::to_string(summary.failed) + " failed\n";
    if (report.size() < last.size() ||
        report.compare(report.size() - last.size(), last.size(), last) != 0)
        abort();
    // One line per expectation or error, and the closing line.
    std::size_t lines = 0;
    for (char c : report)
        lines += c == '\n';
    if (lines > parsed.commands.size() + 1) abort();
    made.engine.reset();
    bw::debug_log().clear();
    return 0;
}
