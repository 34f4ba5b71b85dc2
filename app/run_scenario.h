// Runs a scenario file on a fresh headless game (the `--script` option).
#pragma once

#include <string>

#include "app/game_setup.h"

namespace bw {

/// Parses and runs `file`; the save folder is `data_dir`, or a fresh empty one that is
/// removed afterwards. Returns the exit code: 0 when every expectation held.
int run_scenario_file(const std::string& file, GameSetup setup, const std::string& data_dir);

}  // namespace bw
