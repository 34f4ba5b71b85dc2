/*
 * Turns held keys into single pedal presses and releases on the GameController. Each update
 * compares the keys with the state remembered per pedal, and only a change makes a call.
 */
#include "gameplay/keyboard_pedals.h"

#include "gameplay/game_controller.h"
#include "platform/input/input.h"

namespace bw {

void KeyboardPedals::describe(Describe<KeyboardPedals>& d) {
    d.field("controller", &KeyboardPedals::controller).field("pedals", &KeyboardPedals::pedals);
}

namespace {
// Calls `press` when the pedal's keys go from none held to some held, `release` back.
void follow(bool held, bool& was, GameController& g, void (GameController::*press)(),
            void (GameController::*release)()) {
    if (held == was) return;
    was = held;
    (g.*(held ? press : release))();
}
}  // namespace

void KeyboardPedals::update() {
    GameController* g = controller.get();
    if (!g) return;
    // Returning before follow leaves the remembered states untouched, so a change made meanwhile
    // is noticed later. With no pedals object set, the keys work at all times.
    if (GameObject* p = pedals.get(); p && !p->active_in_hierarchy()) return;
    const Input& in = Input::of(engine());
    // Two keys share one state: pressing Up while W is held makes no second call.
    follow(in.key_held("w") || in.key_held("up"), gas_, *g, &GameController::AccelerationStart,
           &GameController::AccelerationStop);
    follow(in.key_held("s") || in.key_held("down"), reverse_, *g, &GameController::ReverseStart,
           &GameController::ReverseStop);
    follow(in.key_held("space"), brake_, *g, &GameController::ApplyBreak,
           &GameController::RemoveBreak);
}

}  // namespace bw
