// BackKey: what the back key (Escape, the phone's back button) does while its object is
// shown. In each input step the UI gives a back press to the frontmost BackKey shown (the
// last in draw order: a dialog over its screen, a screen over the canvas), which clicks
// `button` (its onClick and listeners, as a tap would, when it is interactable) and calls
// `onBack`; then the press counts as used (Input::back_pressed() reads false for the rest
// of the frame). A BackKey with neither does nothing but keep the press from what is
// behind it.
#pragma once

#include <vector>

#include "platform/core/binding.h"
#include "platform/core/describe.h"

namespace bw {

class Button;

class BackKey : public Component {
public:
    Ref<Button> button;
    std::vector<Binding> onBack;

    static void describe(Describe<BackKey>& d);

    /// Does what a back press does here.
    void press();
};

}  // namespace bw
