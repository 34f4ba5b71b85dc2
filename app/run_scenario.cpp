/*
 * Reads and parses a scenario, builds an engine on a save folder, runs the commands and reduces
 * the outcome to an exit code: 2 when the run could not be set up, 1 when the script did not parse
 * or something in it failed, else 0. Parsing comes before the folder and the engine are made, so a
 * bad script leaves nothing to tidy up.
 */
#include "app/run_scenario.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "platform/core/file_read.h"
#include "testing/scenario_parser.h"
#include "testing/scenario_runner.h"

namespace bw {

int run_scenario_file(const std::string& file, GameSetup setup, const std::string& data_dir) {
    std::string text, error;
    if (!read_file(file, file_limits::kScript, text, error)) {
        std::fprintf(stderr, "bridgeworks: scenario %s\n", error.c_str());
        return 2;
    }
    scenario::ParseResult parsed = scenario::parse_scenario(text, file, scenario::read_script_file);
    if (!parsed.ok()) {
        for (const auto& e : parsed.errors)
            std::cout << e.message << "\n";
        std::cout << "0 passed, " << parsed.errors.size() << " failed\n";
        return 1;
    }
    std::string temp;
    if (data_dir.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bridgeworks-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so afterwards pattern holds the path of
        // the new folder.
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "bridgeworks: cannot make a temporary save folder\n");
            return 2;
        }
        temp = pattern;
        setup.data_dir = temp;
    } else {
        setup.data_dir = data_dir;
    }
    int code = 0;
    {
        // The inner scope destroys the engine, and the save store it owns, before the temporary
        // folder is removed below.
        SetupResult made = make_game_engine(setup);
        if (!made.engine) {
            std::fprintf(stderr, "bridgeworks: %s\n", made.error.c_str());
            code = 2;
        } else {
            // Its warnings are in the debug log (a script may expect them) and on stderr.
            ScenarioRunner runner(*made.engine, std::cout);
            ScenarioRunner::Summary s = runner.run(parsed.commands);
            code = s.failed == 0 ? 0 : 1;
        }
    }
    if (!temp.empty()) {
        // With an error_code, a removal that fails does not throw, and the scenario's exit code
        // stands.
        std::error_code ec;
        std::filesystem::remove_all(temp, ec);
    }
    return code;
}

}  // namespace bw
