// TaskHint: a trigger volume where the level cannot be finished yet (the pour point before
// the drum is filled, say). When the player's machine (tagged "Maincar") enters it while
// `until` is not shown, it shows `message` (the reason, on screen) for `seconds`.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class TaskHint : public Component {
public:
    Ref<GameObject> message;
    Ref<GameObject> until;
    float seconds = 3;

    /// Hides the message.
    void HideHint();

    static void describe(Describe<TaskHint>& d);

    void on_trigger_enter(Collider& other) override;
};

}  // namespace bw
