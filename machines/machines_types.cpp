/*
 * Enters the machine components in the type registry, pairing each class with the string it is
 * known by there. No call uses the result of another. The function only fills the registry and
 * creates no component.
 */
#include "game/game_types.h"
#include "machines/bridge_drilling.h"
#include "machines/crane_hook_line.h"
#include "machines/craneworking.h"
#include "machines/cutterworking.h"
#include "machines/driller_working.h"
#include "machines/fork_lifter.h"
#include "machines/hook_attach.h"
#include "machines/hookworking.h"
#include "machines/loader_truckworking.h"
#include "machines/loading_control_script.h"
#include "machines/longcraneworking.h"
#include "machines/plow_truck_working.h"
#include "machines/scoop_working.h"
#include "machines/stream_working.h"
#include "machines/tool_input.h"
#include "machines/truck_tool_working.h"
#include "platform/core/describe.h"

namespace bw {

// Each name is a literal separate from the template argument, so renaming a class leaves its
// registered name unchanged; odd spellings such as CraneWrokingToolInput are part of the name. A
// new component needs its own line here and its header included above. Close names are different
// types: loaderTruckworking is a site task, while LoaderTruckToolWorking is registered separately.
void register_machines_types() {
    types().add<ExcavatorWorkingToolsInput>("ExcavatorWorkingToolsInput");
    types().add<CraneWrokingToolInput>("CraneWrokingToolInput");
    types().add<DumperWorkingToolInput>("DumperWorkingToolInput");
    types().add<LoaderTruckToolInput>("LoaderTruckToolInput");
    types().add<PlowTruckToolInput>("PlowTruckToolInput");
    types().add<LoadingControlScript>("LoadingControlScript");
    types().add<craneworking>("craneworking");
    types().add<Longcraneworking>("Longcraneworking");
    types().add<DumperTruckWorking>("DumperTruckWorking");
    types().add<LoaderTruckToolWorking>("LoaderTruckToolWorking");
    types().add<PlowTruckToolWorking>("PlowTruckToolWorking");
    types().add<hookAttach>("hookAttach");
    types().add<CraneHookLine>("CraneHookLine");
    types().add<streamWorking>("streamWorking");
    types().add<hookworking>("hookworking");
    types().add<ForkLifter>("ForkLifter");
    types().add<loaderTruckworking>("loaderTruckworking");
    types().add<plowTruckWorking>("plowTruckWorking");
    types().add<ScoopWorking>("ScoopWorking");
    types().add<DrillerWorking>("DrillerWorking");
    types().add<cutterworking>("cutterworking");
    types().add<BridgeDrilling>("BridgeDrilling");
}

}  // namespace bw
