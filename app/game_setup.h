// Builds an engine with every module the game needs, for the window, headless runs,
// scenarios and tests alike.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace bw {

/// The log file of warnings and errors, in the save folder.
inline constexpr const char* kLogFileName = "bridgeworks.log";

struct GameSetup {
    std::string assets_dir;  // holds build.json, scenes/, resources/
    std::string data_dir;    // save folder; empty keeps the store in memory
    bool headless = true;
    bool log_file = false;  // warnings and errors also go to <data_dir>/bridgeworks.log
    Platform platform = Platform::desktop;
};

struct SetupResult {
    std::unique_ptr<Engine> engine;
    std::string error;                  // the engine could not be made (one line)
    std::vector<std::string> warnings;  // it was made, but, e.g., saving is off
};

/// Registers every engine and game component type (idempotent).
void register_all_types();

SetupResult make_game_engine(const GameSetup& setup);

}  // namespace bw
