/*
 * Shows a hint when the machine enters and hides it through a delayed call that each accepted
 * entry restarts.
 */
#include "tasks/task_hint.h"

#include "platform/physics/collider.h"

namespace bw {

void TaskHint::describe(Describe<TaskHint>& d) {
    d.field("message", &TaskHint::message)
        .field("until", &TaskHint::until)
        .field("seconds", &TaskHint::seconds)
        .method("HideHint", &TaskHint::HideHint);
}

void TaskHint::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag("Maincar")) return;
    if (const GameObject* u = until.get(); u && u->active_in_hierarchy()) return;
    set_active(message, true);
    // Drops the hide still pending: entering again 2 s into a 3 s hint keeps it up for 3 s more,
    // not 1.
    cancel_invoke("HideHint");
    invoke("HideHint", seconds);
}

void TaskHint::HideHint() {
    set_active(message, false);
}

}  // namespace bw
