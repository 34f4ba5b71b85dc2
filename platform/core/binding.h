// Bindings: calls wired in scene files (button presses, slider events, animation events).
//
//     { "target": { "ref": "/GameController" }, "type": "GameController",
//       "method": "AccelerationStart", "arg": 1 }
//
// "type": "GameObject" with "method": "SetActive" shows or hides the target itself.
#pragma once

#include <string>
#include <vector>

#include "platform/core/codec.h"

namespace bw {

struct Binding {
    Ref<GameObject> target;
    std::string type;
    std::string method;
    Value arg;
    bool has_arg = false;
};

/// Calls a binding. `event_arg` is passed to a one-argument operation when the binding
/// gives no argument of its own (a slider passes its value). Problems go to the debug log.
void invoke(const Binding& binding, const Value* event_arg = nullptr);
void invoke_all(const std::vector<Binding>& bindings, const Value* event_arg = nullptr);

template <>
struct Codec<Binding> {
    static bool read(const Value& v, Binding& out, ReadContext& ctx);
    static Value write(const Binding& b);
};

}  // namespace bw
