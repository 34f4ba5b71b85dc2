// ArrowSet: a route marker of the tower-crane levels. When the crane hook (a collider
// tagged "hook") passes its trigger volume in level 2 or 6, it turns the crane's guidance
// arrow (`crane_Arrow` of the level set-up) to that level's target: child 1 of the site of
// level 2 (child 1 of `levels`), or of level 6 (child 5). Other levels leave the arrow alone.
#pragma once

#include "platform/core/describe.h"

namespace bw {

class levelManage;

class ArrowSet : public Component {
public:
    Ref<levelManage> lvlmng;
    Ref<GameObject> levels;

    static void describe(Describe<ArrowSet>& d);

    void on_trigger_enter(Collider& other) override;
};

}  // namespace bw
