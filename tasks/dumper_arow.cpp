/*
 * Watches a trigger volume and, depending on the selected level, retargets one of two guidance
 * arrows once enough material has entered.
 */
#include "tasks/dumper_arow.h"

#include "gameplay/gameconstant.h"
#include "gameplay/look_at.h"
#include "platform/physics/collider.h"

namespace bw {

void dumperArow::describe(Describe<dumperArow>& d) {
    d.field("arrow_loader", &dumperArow::arrow_loader)
        .field("arrow_sccoper", &dumperArow::arrow_sccoper)
        .field("dumper", &dumperArow::dumper)
        .field("stone", &dumperArow::stone)
        .field("sand", &dumperArow::sand);
}

void dumperArow::on_trigger_enter(Collider& other) {
    const GameObject& o = other.game_object();
    const int level = Gameconstant::selectedlevel;
    // Without a dumper this is an empty reference, and the arrow is given that empty target.
    Ref<Transform> target(dumper ? &dumper->transform() : nullptr);
    if (level == 1 && o.compare_tag("Stone")) {
        ++stone;
        // The count is raised first, so the eighth stone gives 8 > 7 and passes.
        if (stone > 7)
            if (LookAt* a = arrow_loader.get()) a->target = target;
    }
    if ((level == 3 || level == 9) && o.compare_tag("sand")) {
        ++sand;
        if (LookAt* a = arrow_sccoper.get()) a->target = target;
    }
}

}  // namespace bw
