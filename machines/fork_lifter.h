// ForkLifter: the forklift's task. Six trigger volumes named "0" to "5" stand at the three
// stacks' pick-up spots ("0", "1", "2") and drop spots ("3", "4", "5"); driving into them
// in the order 0, 3, 1, 4, 2, 5 takes each stack onto the forks and sets it down, each step
// showing the next destination and turning the forklift's arrow to it. The last drop fades
// the screen out and in, shows the completion dialog, silences the gameplay sound and hides
// the forklift.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class LookAt;

class ForkLifter : public Component {
public:
    Ref<GameObject> dialog_cmplt;
    Ref<GameObject> sound_GP;
    Ref<GameObject> forkLifterBoxes;  ///< the boxes shown on the forks
    Ref<LookAt> forkLifterArrow;
    /// The next goals in order: drop 1, pick-up 2, drop 2, pick-up 3, drop 3.
    Ref<GameObject> destinationOne, destinationTwo, destinationThree, destinationFour,
        destinationFive;
    Ref<GameObject> pickBoxesOne, pickBoxesTwo, pickBoxesThree;
    Ref<GameObject> placedBoxesOne, placedBoxesTwo, placedBoxesThree;

    Sequence Complete();

    static void describe(Describe<ForkLifter>& d);

    void on_trigger_enter(Collider& other) override;

private:
    void next_goal(const Ref<GameObject>& goal);
};

}  // namespace bw
