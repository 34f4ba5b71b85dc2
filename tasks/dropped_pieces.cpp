/*
 * Two independent collision reactions for loose pieces: one reports a failed level to the outcome
 * handler, the other releases a frozen body after a delay.
 */
#include "tasks/dropped_pieces.h"

#include "gameplay/game_complete_script.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace bw {

void checkdropedsurface::describe(Describe<checkdropedsurface>& d) {
    d.field("gamecond", &checkdropedsurface::gamecond);
}

void checkdropedsurface::on_start() {
    // A handler assigned in the scene wins over the search. If the search finds none, collisions
    // have no effect.
    if (gamecond) return;
    const auto handlers = world().find_components<GameCompleteScript>();
    if (!handlers.empty()) gamecond = Ref<GameCompleteScript>(handlers.front());
}

void checkdropedsurface::on_collision_enter(const Collision& collision) {
    const GameObject* other = collision.game_object;
    // The piece's own tag matters as well: one still tagged "dropstone" may hit the ground without
    // failing the level.
    if (!other || !other->compare_tag("Plan") || !game_object().compare_tag("Untagged")) return;
    if (GameCompleteScript* g = gamecond.get()) g->LevelFail();
}

void cudedropscript::describe(Describe<cudedropscript>& d) {
    d.field("delay", &cudedropscript::delay).method("Delayhurdle", &cudedropscript::Delayhurdle);
}

void cudedropscript::on_collision_enter(const Collision&) {
    start(Delayhurdle());
}

Sequence cudedropscript::Delayhurdle() {
    co_await seconds(delay);
    if (auto* body = game_object().get_component<Rigidbody>()) body->set_kinematic(false);
}

}  // namespace bw
