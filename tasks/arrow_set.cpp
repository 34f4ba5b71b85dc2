#include "tasks/arrow_set.h"

#include "gameplay/gameconstant.h"
#include "gameplay/level_manage.h"
#include "platform/physics/collider.h"

namespace bw {

void ArrowSet::describe(Describe<ArrowSet>& d) {
    d.field("lvlmng", &ArrowSet::lvlmng).field("levels", &ArrowSet::levels);
}

void ArrowSet::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag("hook")) return;
    const int level = Gameconstant::selectedlevel;
    const int site = level == 2 ? 1 : level == 6 ? 5 : -1;
    if (site < 0 || !lvlmng || !levels) return;
    Transform* s = levels->transform().child(site);
    Transform* target = s ? s->child(1) : nullptr;
    // A site without that child is left as it is rather than pointing the arrow at nothing.
    if (LookAt* arrow = lvlmng->crane_Arrow.get(); arrow && target)
        arrow->target = Ref<Transform>(target);
}

}  // namespace bw
