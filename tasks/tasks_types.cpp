/*
 * Registers the component types of the tasks headers in the registry that types() returns, so that
 * a component can be tied to a text name. One function does all of it in a single pass, with one
 * add call per type and no other state of its own.
 */
#include "game/game_types.h"
#include "tasks/arrow_set.h"
#include "tasks/arrow_warrow.h"
#include "tasks/check_droped_ice.h"
#include "tasks/dropped_pieces.h"
#include "tasks/dumper_arow.h"
#include "tasks/level_complete.h"
#include "tasks/level_steps.h"
#include "tasks/mixer_truck_parking.h"
#include "tasks/nevmeshtarget.h"
#include "tasks/pointer_check.h"
#include "tasks/repair_road.h"
#include "tasks/show_popup.h"
#include "tasks/submitted.h"
#include "tasks/task_hint.h"
#include "tasks/task_progress.h"
#include "tasks/traffic_working.h"

namespace bw {

// The strings repeat the C++ identifiers letter for letter, uneven casing such as nevmeshtarget
// and Arrow_warrow included, so renaming a class leaves its registered name unchanged until the
// string is edited too.
void register_tasks_types() {
    types().add<LevelComplete>("LevelComplete");
    types().add<ArrowSet>("ArrowSet");
    types().add<Submitted>("Submitted");
    types().add<MixerTruckParking>("MixerTruckParking");
    types().add<RepairRoad>("RepairRoad");
    types().add<ShowPopup>("ShowPopup");
    types().add<TrafficWorking>("TrafficWorking");
    types().add<nevmeshtarget>("nevmeshtarget");
    types().add<pointerCheck>("pointerCheck");
    types().add<Arrow_warrow>("Arrow_warrow");
    types().add<TaskHint>("TaskHint");
    types().add<RoadWorkProgress>("RoadWorkProgress");
    types().add<MixerProgress>("MixerProgress");
    types().add<levelSteps>("levelSteps");
    types().add<dumperArow>("dumperArow");
    types().add<CheckDropedIce>("CheckDropedIce");
    types().add<checkdropedsurface>("checkdropedsurface");
    types().add<cudedropscript>("cudedropscript");
}

}  // namespace bw
