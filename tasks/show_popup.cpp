/*
 * Shows a prompt on the first contact with a tagged trigger and takes it down through a delayed
 * call.
 */
#include "tasks/show_popup.h"

#include "platform/physics/collider.h"

namespace bw {

void ShowPopup::describe(Describe<ShowPopup>& d) {
    d.field("once", &ShowPopup::once)
        .field("message", &ShowPopup::message)
        .method("HideMessage", &ShowPopup::HideMessage);
}

void ShowPopup::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag("Finish") || once) return;
    // Set before the timer starts, so further contacts neither show the prompt again nor queue
    // another hide.
    once = true;
    set_active(message, true);
    debug_log().info("STOP HERE AND UNLOAD THE CEMENT HERE....");
    invoke("HideMessage", 3);
}

void ShowPopup::HideMessage() {
    set_active(message, false);
}

}  // namespace bw
