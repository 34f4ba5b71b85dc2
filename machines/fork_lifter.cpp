/*
 * Moves boxes between stacks by switching prepared models on and off; no box is carried
 * physically. A trigger entry is looked up by name in a table whose row says what to hide, what to
 * show and where to go next, and the row without a goal starts the closing sequence. No progress
 * is stored here, so the order of the steps rests on which trigger volumes are active.
 */
#include "machines/fork_lifter.h"

#include "gameplay/look_at.h"
#include "platform/physics/collider.h"
#include "platform/tween/camera_fade.h"
#include "tasks/level_ending.h"

namespace bw {

void ForkLifter::describe(Describe<ForkLifter>& d) {
    d.field("dialog_cmplt", &ForkLifter::dialog_cmplt)
        .field("sound_GP", &ForkLifter::sound_GP)
        .field("forkLifterBoxes", &ForkLifter::forkLifterBoxes)
        .field("forkLifterArrow", &ForkLifter::forkLifterArrow)
        .field("destinationOne", &ForkLifter::destinationOne)
        .field("destinationTwo", &ForkLifter::destinationTwo)
        .field("destinationThree", &ForkLifter::destinationThree)
        .field("destinationFour", &ForkLifter::destinationFour)
        .field("destinationFive", &ForkLifter::destinationFive)
        .field("pickBoxesOne", &ForkLifter::pickBoxesOne)
        .field("pickBoxesTwo", &ForkLifter::pickBoxesTwo)
        .field("pickBoxesThree", &ForkLifter::pickBoxesThree)
        .field("placedBoxesOne", &ForkLifter::placedBoxesOne)
        .field("placedBoxesTwo", &ForkLifter::placedBoxesTwo)
        .field("placedBoxesThree", &ForkLifter::placedBoxesThree)
        .method("Complete", &ForkLifter::Complete);
}

// An unset goal empties the arrow's target instead of leaving it on the previous place.
void ForkLifter::next_goal(const Ref<GameObject>& goal) {
    if (LookAt* arrow = forkLifterArrow.get())
        arrow->target = goal ? Ref<Transform>(&goal->transform()) : Ref<Transform>();
    set_active(goal, true);
}

void ForkLifter::on_trigger_enter(Collider& other) {
    GameObject& trigger = other.game_object();
    const std::string& name = trigger.name();
    struct Step {
        const char* name;
        Ref<GameObject> ForkLifter::*hide;
        Ref<GameObject> ForkLifter::*show;
        Ref<GameObject> ForkLifter::*goal;  // null: the last drop
        bool pick;
    };
    // Pick rows leave show null and drop rows leave hide null, so pick must match the filled
    // column: the branches below use that member pointer without a check. For example "3" is a
    // drop: it clears the forks, shows placedBoxesOne and leads to destinationTwo.
    static const Step kSteps[] = {
        {"0", &ForkLifter::pickBoxesOne, nullptr, &ForkLifter::destinationOne, true},
        {"3", nullptr, &ForkLifter::placedBoxesOne, &ForkLifter::destinationTwo, false},
        {"1", &ForkLifter::pickBoxesTwo, nullptr, &ForkLifter::destinationThree, true},
        {"4", nullptr, &ForkLifter::placedBoxesTwo, &ForkLifter::destinationFour, false},
        {"2", &ForkLifter::pickBoxesThree, nullptr, &ForkLifter::destinationFive, true},
        {"5", nullptr, &ForkLifter::placedBoxesThree, nullptr, false},
    };
    for (const Step& s : kSteps) {
        if (name != s.name) continue;
        // A used volume is switched off, so driving over it again does not repeat its step.
        trigger.set_active(false);
        if (s.pick) {
            set_active(this->*s.hide, false);
            set_active(forkLifterBoxes, true);
        } else {
            set_active(forkLifterBoxes, false);
            set_active(this->*s.show, true);
        }
        if (s.goal) {
            next_goal(this->*s.goal);
        } else {
            start(Complete());
        }
        return;
    }
}

Sequence ForkLifter::Complete() {
    // Everything below runs only after the awaited fade returns.
    co_await darken_and_clear(engine());
    set_active(dialog_cmplt, true);
    set_active(sound_GP, false);
    hide_player_machine(world());
}

}  // namespace bw
