// The scenario runner: carries out parsed scenario commands on a headless game.
//
// Each expectation prints "line N: ok: <command>" or "line N: FAIL: <command>: <what was
// found>"; a command that cannot be carried out prints "line N: error: ..." and counts as
// a failure. The run ends with the line "N passed, N failed".
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "testing/scenario.h"

namespace bw {

class ScenarioRunner {
public:
    ScenarioRunner(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

    struct Summary {
        int passed = 0;
        int failed = 0;
    };

    /// Runs every command in order and prints the closing line.
    Summary run(const std::vector<scenario::Command>& commands);

    /// Frame length used by `frame` and `wait` (set by `dt`).
    float dt() const { return dt_; }

private:
    struct Outcome {
        bool ok = true;
        std::string detail;  // what was found (FAIL) or what went wrong (error)
    };

    Outcome execute(const scenario::Command& command);
    void advance(int frames);

    Engine& engine_;
    std::ostream& out_;
    float dt_ = 1.0f / 60.0f;
};

}  // namespace bw
