/*
 * Runs the level's dialogs, pause state and steering layout, and moves between scenes. On awake
 * the game manager's level becomes Gameconstant::selectedlevel, which on_start then uses to choose
 * the objective. Pausing changes two engine-wide settings, the time scale and the audio pause, and
 * each way out of the scene goes through leave_to, which restores both. Steering is compared each
 * frame with the layout last applied, so a changed setting takes effect during play.
 */
#include "gameplay/gameplay_manager.h"

#include "gameplay/gameconstant.h"
#include "gameplay/next_level_button.h"
#include "platform/audio/audio.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "platform/ui/graphics.h"
#include "progress/game_manager.h"
#include "progress/persistent_keys.h"

namespace bw {

void GameplayManager::describe(Describe<GameplayManager>& d) {
    d.field("levelCompletDLG", &GameplayManager::levelCompletDLG)
        .field("levelFailDLG", &GameplayManager::levelFailDLG)
        .field("dialog_pause", &GameplayManager::dialog_pause)
        .field("RateusDLG", &GameplayManager::RateusDLG)
        .field("steering", &GameplayManager::steering)
        .field("left_btn", &GameplayManager::left_btn)
        .field("right_btn", &GameplayManager::right_btn)
        .field("objctv1", &GameplayManager::objctv1)
        .field("objctv2", &GameplayManager::objctv2)
        .field("isPaused", &GameplayManager::isPaused)
        .field("once", &GameplayManager::once)
        .field("storeLink", &GameplayManager::storeLink)
        .method("Start_objective", &GameplayManager::Start_objective)
        .method("ShowLevelOneObjective", &GameplayManager::ShowLevelOneObjective)
        .method("ok", &GameplayManager::ok)
        .method("HideObjectiveDialog", &GameplayManager::HideObjectiveDialog)
        .method("PauseGame", &GameplayManager::PauseGame)
        .method("ReumeGame", &GameplayManager::ReumeGame)
        .method("RestartGame", &GameplayManager::RestartGame)
        .method("MainMenu", &GameplayManager::MainMenu)
        .method("TruckSelection", &GameplayManager::TruckSelection)
        .method("ControlSelection_Sequnce", &GameplayManager::ControlSelection_Sequnce)
        .method("ShowRateUs", &GameplayManager::ShowRateUs)
        .method("RateUslink", &GameplayManager::RateUslink)
        .method("RateUsYes", &GameplayManager::RateUsYes)
        .method("RateUsNo", &GameplayManager::RateUsNo)
        .method("NextLevel", &GameplayManager::NextLevel);
}

std::string GameplayManager::objective_text(int level) {
    static const char* const kTexts[] = {
        "Hello Grivo Engineer! \n Go to the river to check fallen bridge",
        "Hello Grivo Engineer! \n DIG THE HOLES FOR PILLARS USING DRILLING MACHINE.",
        "Hello Grivo Engineer! \n CONSTRUCT THE BRIDGE UNDERWATER FOUNDATION FOR THE BRIDGE USING "
        "TOWER CRANE.",
        "Hello Grivo Engineer! \n FILL AND TRANSPORT THE CONCRETE MIXTURE FOR THE BRIDGE "
        "CONSTRUCTION.",
        "Hello Grivo Engineer! \n PLACE THE BRIDGE PILLARS USING TOWER CRANE.",
        "Hello Grivo Engineer! \n PLACE THE CONCRETE PATCHES OF ROAD USING TOWER CRANE.",
        "Hello Grivo Engineer! \n LEVEL THE BRIDGE ROAD USING PLOWING TRUCK.",
        "Hello Grivo Engineer! \n PLACE THE BRIDGE FENCE USING MOBILE CRANE.",
        "Hello Grivo Engineer! \n PERFORM BRIDGE ROAD CARPETING USING ROAD ROLLER.",
        "Hello Grivo Engineer! \n BRIDGE CONSTRUCTION IS COMPLETE NOW! DRIVE THE CAR AND FINISH "
        "YOUR VISIT TO TWIN CITY.",
    };
    // Levels are 1-based and the table is 0-based: level 3 reads entry 2. Outside 1 to 10 the
    // empty string tells show_objective to keep the text it has.
    if (level < 1 || level > 10) return {};
    return kTexts[level - 1];
}

void select_level_from_game_manager() {
    GameManager* manager = GameManager::Instance();
    // levelNo counts from 0, so a stored 2 selects level 3. Without a game manager level 1 is
    // used.
    Gameconstant::selectedlevel = manager ? manager->levelNo + 1 : 1;
}

void GameplayManager::awake() {
    // Done in awake because on_start, here and in GameController, already reads selectedlevel.
    select_level_from_game_manager();
}

void GameplayManager::on_start() {
    // Clears a pause that may have been left on the audio before this scene.
    Audio::of(engine()).set_paused(false);
    apply_controls();
    // Level 1 does not open its objective at start; ShowLevelOneObjective is published for showing
    // it later.
    if (Gameconstant::selectedlevel != 1) start(Start_objective());
}

void GameplayManager::apply_controls() {
    // Remembered before the value is examined, so an unrecognised mode leaves the controls as they
    // are and is not applied again every frame.
    controls_shown_ = Gameconstant::controls;
    if (Gameconstant::controls == "Steering") {
        set_active(left_btn, false);
        set_active(right_btn, false);
        set_active(steering, true);
    } else if (Gameconstant::controls == "Button") {
        set_active(left_btn, true);
        set_active(right_btn, true);
        set_active(steering, false);
    }
}

void GameplayManager::update() {
    // The settings screen may change the steering mode during the level.
    if (Gameconstant::controls != controls_shown_) apply_controls();
}

void GameplayManager::show_objective(int level) {
    std::string text = objective_text(level);
    if (!text.empty() && objctv2) {
        if (Text* t = objctv2->get_component<Text>()) t->text = text;
    }
    // The dialog opens even when no text was written, and then shows what its label already held.
    if (objctv1) objctv1->set_active(true);
}

Sequence GameplayManager::Start_objective() {
    show_objective(Gameconstant::selectedlevel);
    co_await seconds(0);
}

void GameplayManager::ShowLevelOneObjective() {
    show_objective(1);
}

// Closes the objective and lets time run; HideObjectiveDialog closes it without touching the time
// scale.
void GameplayManager::ok() {
    if (objctv1) objctv1->set_active(false);
    engine().time().set_time_scale(1);
}

void GameplayManager::HideObjectiveDialog() {
    if (objctv1) objctv1->set_active(false);
}

void GameplayManager::PauseGame() {
    // The ad is requested before time and audio are stopped.
    Services::of(engine()).ads_show_interstitial(6);
    engine().time().set_time_scale(0);
    if (dialog_pause) dialog_pause->set_active(true);
    Audio::of(engine()).set_paused(true);
    // The objective is put away so that it does not share the screen with the pause dialog;
    // ReumeGame does not bring it back.
    if (objctv1) objctv1->set_active(false);
}

void GameplayManager::ReumeGame() {
    engine().time().set_time_scale(1);
    if (dialog_pause) dialog_pause->set_active(false);
    Audio::of(engine()).set_paused(false);
}

// Time scale and audio pause belong to the engine, not to the scene, so they are reset before the
// load. Otherwise a restart from the pause dialog would begin with time still stopped.
void GameplayManager::leave_to(const char* scene) {
    engine().time().set_time_scale(1);
    Audio::of(engine()).set_paused(false);
    engine().scenes().load(scene);
}

void GameplayManager::RestartGame() {
    leave_to("GamePlay");
}
void GameplayManager::MainMenu() {
    leave_to("MainMenu");
}

// Closes the pause dialog without resuming: time scale and audio stay as PauseGame set them.
// ControlSelection_Sequnce does the same.
void GameplayManager::TruckSelection() {
    if (dialog_pause) dialog_pause->set_active(false);
}
void GameplayManager::ControlSelection_Sequnce() {
    if (dialog_pause) dialog_pause->set_active(false);
}

void GameplayManager::ShowRateUs() {
    if (RateusDLG) RateusDLG->set_active(true);
}

void GameplayManager::RateUslink() {
    Services::of(engine()).open_link(storeLink);
}

void GameplayManager::RateUsYes() {
    // The answer is stored before the link is opened. RateUsNo stores nothing, and both answers
    // lead on to the completion dialog.
    Prefs::of(engine()).set_int(keys::kRateus, 1);
    RateUslink();
    if (RateusDLG) RateusDLG->set_active(false);
    if (levelCompletDLG) levelCompletDLG->set_active(true);
}

void GameplayManager::NextLevel() {
    // A closed next level makes the button do nothing, and the current scene stays.
    if (!NextLevelButton::next_level_open()) return;
    // Must be set before the load, because awake in the new scene derives selectedlevel from it.
    GameManager::Instance()->levelNo = NextLevelButton::next_level();
    leave_to("GamePlay");
}

void GameplayManager::RateUsNo() {
    if (RateusDLG) RateusDLG->set_active(false);
    if (levelCompletDLG) levelCompletDLG->set_active(true);
}

}  // namespace bw
