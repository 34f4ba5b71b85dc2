// ShowPopup: on the truck. The first time it reaches the unloading point (a trigger volume
// tagged "Finish") it shows the prompt `message` for 3 s; once per scene load.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class ShowPopup : public Component {
public:
    bool once = false;
    Ref<GameObject> message;

    /// Hides the prompt (3 s after it was shown).
    void HideMessage();

    static void describe(Describe<ShowPopup>& d);

    void on_trigger_enter(Collider& other) override;
};

}  // namespace bw
