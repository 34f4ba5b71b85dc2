/*
 * Fills the type registry returned by types() with the gameplay components, pairing C++ classes
 * with string names. One function adds the whole set, so a single call makes them known by name.
 * The fields and methods that a class such as levelManage or GuidanceDistance exposes are listed
 * in that class's own describe.
 */
#include "game/game_types.h"
#include "gameplay/check_in_air.h"
#include "gameplay/chosen_engineer.h"
#include "gameplay/constants.h"
#include "gameplay/dialoge_completion_script.h"
#include "gameplay/game_complete_script.h"
#include "gameplay/game_controller.h"
#include "gameplay/gameconstant.h"
#include "gameplay/gameplay_manager.h"
#include "gameplay/guidance_distance.h"
#include "gameplay/image_fade_in_out.h"
#include "gameplay/keyboard_pedals.h"
#include "gameplay/level_manage.h"
#include "gameplay/level_manager.h"
#include "gameplay/look_at.h"
#include "gameplay/lvl_fail.h"
#include "gameplay/next_level_button.h"
#include "gameplay/prologue.h"
#include "gameplay/sound_manager.h"
#include "gameplay/timer.h"
#include "gameplay/tutorial_script.h"
#include "gameplay/vehicle_drowned.h"
#include "gameplay/wrong_way_detector.h"

namespace bw {

// Each string repeats the spelling of its class, including the lower-case starts of levelManage
// and lvl_fail. The string doesn't follow when a class is renamed, so both have to be changed
// together. A new component needs its header included above and a line here.
void register_gameplay_types() {
    types().add<Gameconstant>("Gameconstant");
    types().add<Constants>("Constants");
    types().add<LookAt>("LookAt");
    types().add<GameplayManager>("GameplayManager");
    types().add<LevelManager>("LevelManager");
    types().add<Timer>("Timer");
    types().add<GameCompleteScript>("GameCompleteScript");
    types().add<DialogeCompletionScript>("DialogeCompletionScript");
    types().add<TutorialScript>("TutorialScript");
    types().add<ImageFadeInOut>("ImageFadeInOut");
    types().add<VehicleDrowned>("VehicleDrowned");
    types().add<WrongWayDetector>("WrongWayDetector");
    types().add<CheckInAir>("CheckInAir");
    types().add<levelManage>("levelManage");
    types().add<Prologue>("Prologue");
    types().add<GameController>("GameController");
    types().add<VehicleManager>("VehicleManager");
    types().add<SoundManager>("SoundManager");
    types().add<KeyboardPedals>("KeyboardPedals");
    types().add<lvl_fail>("lvl_fail");
    types().add<NextLevelButton>("NextLevelButton");
    types().add<GuidanceDistance>("GuidanceDistance");
    types().add<ChosenEngineer>("ChosenEngineer");
}

}  // namespace bw
