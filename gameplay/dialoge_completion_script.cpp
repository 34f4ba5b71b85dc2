/*
 * Publishes CompleteAnimation by name for the animation event; the flag it raises is what
 * GameController's pedal and pause handlers test.
 */
#include "gameplay/dialoge_completion_script.h"

#include "gameplay/constants.h"
#include "gameplay/level_manager.h"

namespace bw {

void DialogeCompletionScript::describe(Describe<DialogeCompletionScript>& d) {
    d.field("manager", &DialogeCompletionScript::manager)
        .method("CompleteAnimation", &DialogeCompletionScript::CompleteAnimation);
}

void DialogeCompletionScript::CompleteAnimation() {
    Constants::gameStart = true;
}

}  // namespace bw
