/*
 * Asks before leaving the game when the back key is pressed, and scales reference coordinates to
 * the screen. ExitCall::update polls the key and opens the dialog, whose buttons lead to quit or
 * no. The dialog's own active flag is the only record that the question is open.
 */
#include "progress/exit_call.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/services/services.h"

namespace bw {

void ExitCall::describe(Describe<ExitCall>& d) {
    d.field("dialog_exit", &ExitCall::dialog_exit)
        .field("refSoundManager", &ExitCall::refSoundManager)
        .field("privacyBTN", &ExitCall::privacyBTN)
        .method("quit", &ExitCall::quit)
        .method("no", &ExitCall::no);
}

void ExitCall::update() {
    if (!Input::of(engine()).back_pressed()) return;
    // Pressed again while the question is open: it stays, with no second click.
    if (!dialog_exit || dialog_exit->active_self()) return;
    if (refSoundManager) refSoundManager->playClickSound();
    dialog_exit->set_active(true);
    if (privacyBTN) privacyBTN->set_active(false);
}

void ExitCall::quit() {
    Services::of(engine()).quit();
}

void ExitCall::no() {
    if (dialog_exit) dialog_exit->set_active(false);
    if (privacyBTN) privacyBTN->set_active(true);
}

// Scaled, not clamped: on a 1600-pixel-wide screen 400 gives 400 / 800 * 1600 = 800, and 900 gives
// 1800, past the edge.
float Utils_New::getX(float x) {
    // The same value as x * 100 / 800 / 100 * width, without the round trip.
    return x / 800.0f * static_cast<float>(Engine::current().screen_width());
}

float Utils_New::getY(float y) {
    return y / 480.0f * static_cast<float>(Engine::current().screen_height());
}

bool Utils_New::isBackKeyPressed() {
    return Input::of(Engine::current()).back_pressed();
}

}  // namespace bw
