/*
 * Exposes a component to scripts and UI bindings: describe names the fields and methods they can
 * reach, and register_testing_types adds the type itself. Ping, Take and Note store their
 * argument, if any, before counted runs, while update refreshes the input fields apart from that
 * count.
 */
#include "testing/test_components.h"

#include "platform/input/input.h"

namespace bw {

void ScenarioProbe::describe(Describe<ScenarioProbe>& d) {
    d.field("calls", &ScenarioProbe::calls)
        .field("value", &ScenarioProbe::value)
        .field("horizontal", &ScenarioProbe::horizontal)
        .field("backs", &ScenarioProbe::backs)
        .field("notes", &ScenarioProbe::notes)
        .field("echo", &ScenarioProbe::echo)
        .method("Ping", &ScenarioProbe::Ping)
        .method("Take", &ScenarioProbe::Take)
        .method("Note", &ScenarioProbe::Note);
}

void ScenarioProbe::counted() {
    ++calls;
    // echo may be unset. The count goes up first, so the third call shows "calls: 3".
    if (echo) echo->text = "calls: " + std::to_string(calls);
}

void ScenarioProbe::update() {
    Input& input = Input::of(engine());
    horizontal = input.axis("Horizontal");
    if (input.back_pressed()) ++backs;
}

void ScenarioProbe::Ping() {
    counted();
}

void ScenarioProbe::Take(float v) {
    value = v;
    counted();
}

void ScenarioProbe::Note(std::string text) {
    notes.push_back(std::move(text));
    counted();
}

void register_testing_types() {
    types().add<ScenarioProbe>("ScenarioProbe");
}

}  // namespace bw
