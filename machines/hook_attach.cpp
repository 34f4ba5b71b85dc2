/*
 * Turns a touch of the crane hook into a picked-up piece. The selected level chooses which hanging
 * model and which three drop zones go to pick_up, which does the shared work and returns the zone
 * so that level 8 can aim its arrow. Progress lives in two static members shared by all instances:
 * once blocks further touches while it is set, and count selects the zone.
 */
#include "machines/hook_attach.h"

#include "gameplay/gameconstant.h"
#include "gameplay/look_at.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace bw {

void hookAttach::describe(Describe<hookAttach>& d) {
    d.static_field("count", &hookAttach::count)
        .static_field("once", &hookAttach::once)
        .field("roof1", &hookAttach::roof1)
        .field("roof2", &hookAttach::roof2)
        .field("towerRoofOne", &hookAttach::towerRoofOne)
        .field("towerRoofTwo", &hookAttach::towerRoofTwo)
        .field("towerCounterOne", &hookAttach::towerCounterOne)
        .field("blocks1", &hookAttach::blocks1)
        .field("blocks2", &hookAttach::blocks2)
        .field("parkingOne", &hookAttach::parkingOne)
        .field("parkingTwo", &hookAttach::parkingTwo)
        .field("parkingThree", &hookAttach::parkingThree)
        .field("parkingOneLevelSeven", &hookAttach::parkingOneLevelSeven)
        .field("parkingTwoLevelSeven", &hookAttach::parkingTwoLevelSeven)
        .field("parkingThreeLevelSeven", &hookAttach::parkingThreeLevelSeven)
        .field("parkingOneLevelNine", &hookAttach::parkingOneLevelNine)
        .field("parkingTwoLevelNine", &hookAttach::parkingTwoLevelNine)
        .field("parkingThreeLevelNine", &hookAttach::parkingThreeLevelNine)
        .field("levelSixParkingOne", &hookAttach::levelSixParkingOne)
        .field("levelSixParkingTwo", &hookAttach::levelSixParkingTwo)
        .field("levelSixParkingThree", &hookAttach::levelSixParkingThree)
        .field("towerCraneRoad", &hookAttach::towerCraneRoad);
}

// Static members outlive the component, so without this reset a new level could begin with the old
// count and a busy hook.
void hookAttach::on_start() {
    count = 0;
    once = false;
}

GameObject* hookAttach::pick_up(const Ref<GameObject>& hanging, const Ref<GameObject>& one,
                                const Ref<GameObject>& two, const Ref<GameObject>& three) {
    set_active(hanging, true);
    once = true;
    ++count;
    // count is already advanced here, so the first piece reads 1 and gets zone one; a fourth reads
    // 4 and gets none, though its model is shown and the hook is busy.
    const Ref<GameObject>* zone = count == 1   ? &one
                                  : count == 2 ? &two
                                  : count == 3 ? &three
                                               : nullptr;
    if (!zone) return nullptr;  // past the third piece: no drop zone
    set_active(*zone, true);
    return zone->get();
}

void hookAttach::on_trigger_enter(Collider& other) {
    if (other.isTrigger || once) return;
    switch (Gameconstant::selectedlevel) {
        case 8: {
            GameObject* zone = pick_up(roof1, parkingOne, parkingTwo, parkingThree);
            if (zone) {
                GameObject* machine = world().find_with_tag("Maincar");
                // Each link of this lookup may be missing; the arrow then keeps its target while
                // the pick-up still stands.
                Transform* parent = machine ? machine->transform().find("ArrowParent") : nullptr;
                Transform* arrow_object = parent ? parent->child(0) : nullptr;
                if (LookAt* arrow = arrow_object
                                        ? arrow_object->game_object().get_component<LookAt>()
                                        : nullptr)
                    arrow->target = Ref<Transform>(&zone->transform());
            }
            // Stands outside the zone test, so the lying piece goes even when no drop zone is
            // left.
            set_active(roof2, false);
            break;
        }
        // The field names carry other numbers than the level: level 3 uses the LevelSeven zones
        // and level 5 the LevelNine ones.
        case 3:
            pick_up(towerCounterOne, parkingOneLevelSeven, parkingTwoLevelSeven,
                    parkingThreeLevelSeven);
            break;
        case 5:
            pick_up(towerRoofOne, parkingOneLevelNine, parkingTwoLevelNine, parkingThreeLevelNine);
            break;
        case 6:
            pick_up(towerCraneRoad, levelSixParkingOne, levelSixParkingTwo, levelSixParkingThree);
            break;
        default:
            break;
    }
}

}  // namespace bw
