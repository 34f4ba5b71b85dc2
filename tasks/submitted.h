// Submitted: the submit check of the bridge levels' deliveries. The submit button (shown by
// the drop zones after the first delivery) calls `submit`, which judges the materials that
// the drop zones counted (the static counters of LevelComplete) against fixed thresholds;
// every rule that matches starts its sequence, so one press may start a completion and a
// failure at once. Both sequences darken the screen, show their dialog, hide the machine,
// the gameplay sound and the progress panel, and show interstitial 6; the completion also
// unlocks the next level.
//
// | material          | completes when | fails when  |
// | wood              | >= 10          | 1..9        |
// | sand (level 3)    | >= 2           | 1           |
// | rock              | >= 2           | 1           |
// | brick             | >= 15          | 1..14       |
// | pipe              | >= 8           | 1..7        |
// | sand (level 9)    | >= 3           | 1..2        |
#pragma once

#include <vector>

#include "platform/core/describe.h"
#include "progress/game_data.h"

namespace bw {

class Submitted : public Component {
public:
    Ref<GameObject> dialog_cmplt;
    Ref<GameObject> dialog_fail;
    Ref<GameObject> sound_GP;
    Ref<GameObject> image_bg;
    LevelModelFly currentLevelModel;

    /// What one press of the submit button starts, rule by rule in the order of the table:
    /// true for a completion, false for a failure.
    static std::vector<bool> judge(int level);

    /// The submit button: judges the deliveries (once per level) and starts the sequences.
    void submit();
    Sequence complete();
    Sequence fail();

    static void describe(Describe<Submitted>& d);

protected:
    void awake() override;

private:
    void end_of_level();
    bool judged_ = false;
};

}  // namespace bw
