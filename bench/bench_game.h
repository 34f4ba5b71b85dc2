// The game as it starts, for the benchmarks that draw it: the engine the game makes (headless
// services, the game's assets) with a Graphics of the given kind, and a scenario script to
// reach a screen as a player does.
#pragma once

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_setup.h"
#include "platform/render/graphics.h"
#include "testing/scenario_parser.h"
#include "testing/scenario_runner.h"

namespace bw::bench {

struct BenchGame {
    std::unique_ptr<Engine> engine;
    Graphics* graphics = nullptr;  // null, with `error`, when the game or its window failed
    std::string error;

    /// `def` as the benchmark wants it; vsync is turned off and the bundled font is the
    /// fallback. Without a display SDL's offscreen driver is used.
    explicit BenchGame(GraphicsDef def) {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        debug_log().set_echo(false);
        GameSetup setup;
        setup.assets_dir = BW_SOURCE_DIR "/assets";
        setup.headless = true;
        SetupResult made = make_game_engine(setup);
        if (!made.engine) {
            error = made.error;
            return;
        }
        engine = std::move(made.engine);
        def.vsync = false;
        def.fallback_font = BW_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf";
        std::unique_ptr<Graphics> g = Graphics::create(*engine, def, &error);
        if (g) graphics = &engine->add(std::move(g));
    }

    /// Runs a scenario script; false (and `error`) when it does not parse, else the runner's
    /// log in `log`.
    bool play(const std::string& script, std::string* log) {
        scenario::ParseResult parsed = scenario::parse_scenario(script, "bench");
        if (!parsed.ok()) {
            error = parsed.errors.front().message;
            return false;
        }
        std::ostringstream out;
        ScenarioRunner(*engine, out).run(parsed.commands);
        *log = out.str();
        return true;
    }
};

}  // namespace bw::bench
