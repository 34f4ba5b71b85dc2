/*
 * Carries out a back press: clicks the linked button if it is usable, then calls onBack either
 * way.
 */
#include "platform/ui/back_key.h"

#include "platform/ui/controls.h"

namespace bw {

void BackKey::describe(Describe<BackKey>& d) {
    d.field("button", &BackKey::button).field("onBack", &BackKey::onBack);
}

void BackKey::press() {
    if (Button* b = button.get(); b && b->interactable && b->is_active_and_enabled()) b->click();
    invoke_all(onBack);
}

}  // namespace bw
