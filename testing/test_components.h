// Components for test content (tests/assets/): a probe that UI bindings and scenario
// calls can reach, so a script can check that a button, slider or pedal called it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/ui/graphics.h"

namespace bw {

/// Counts calls and keeps the last argument; shows the count in `echo` when set. Each
/// frame it also reads the "Horizontal" axis and counts presses of the back key.
class ScenarioProbe : public Component {
public:
    int calls = 0;
    float value = 0;
    float horizontal = 0;            ///< the Horizontal axis in this frame's update
    int backs = 0;                   ///< frames in which the back key went down
    std::vector<std::string> notes;  ///< every Note, in order
    Ref<Text> echo;                  ///< gets "calls: N" after each call

    static void describe(Describe<ScenarioProbe>& d);

    /// One call with no argument.
    void Ping();
    /// One call keeping a number (a slider passes its value).
    void Take(float v);
    /// One call keeping a word.
    void Note(std::string text);

protected:
    void update() override;

private:
    void counted();
};

/// Registers the test components (idempotent).
void register_testing_types();

}  // namespace bw
