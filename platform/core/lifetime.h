// Lifetime: destroys its object a fixed time after it was created, for what is made at run
// time and must not outlive its use (an explosion's smoke, a spent effect).
//
//     { "type": "Lifetime", "seconds": 2 }
//
// The time is game time, counted from the object's creation step (when it first became
// active); a scene change takes the object with it earlier. 0 or less: at the end of the
// first frame.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class Lifetime : public Component {
public:
    float seconds = 1;

    static void describe(Describe<Lifetime>& d);

protected:
    void awake() override;
};

/// Registers the core module's own components (Lifetime).
void register_core_types();

}  // namespace bw
