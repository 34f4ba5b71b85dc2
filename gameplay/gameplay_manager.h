// GameplayManager: the gameplay scene's dialogs and steering controls. It shows the
// level's objective, pauses and resumes, restarts or returns to the main menu, and runs
// the rate-us dialog between a completed level and its completion dialog. NextLevel (the
// completion dialog's NEXT) starts the next level straight away; a change of the steering
// mode (the settings screen) shows the other steering controls at once.
//
// Fields: levelCompletDLG, levelFailDLG, dialog_pause, RateusDLG (dialogs), steering,
// left_btn, right_btn (steering controls), objctv1 (objective dialog), objctv2 (its text),
// isPaused, once (unused), storeLink (the game's store page).
#pragma once

#include <string>

#include "platform/core/describe.h"

namespace bw {

class GameplayManager : public Component {
public:
    Ref<GameObject> levelCompletDLG;
    Ref<GameObject> levelFailDLG;
    Ref<GameObject> dialog_pause;
    Ref<GameObject> RateusDLG;
    Ref<GameObject> steering;
    Ref<GameObject> left_btn;
    Ref<GameObject> right_btn;
    Ref<GameObject> objctv1;
    Ref<GameObject> objctv2;
    bool isPaused = false;
    bool once = false;
    std::string storeLink = "https://bridgeworks.example/store";

    /// Objective text of a level 1..10 (empty outside).
    static std::string objective_text(int level);

    Sequence Start_objective();
    void ShowLevelOneObjective();
    void ok();
    void HideObjectiveDialog();
    void PauseGame();
    void ReumeGame();
    void RestartGame();
    void MainMenu();
    void TruckSelection();
    void ControlSelection_Sequnce();
    void ShowRateUs();
    void RateUslink();
    void RateUsYes();
    void RateUsNo();
    /// Starts the next level when it is open (as the level grid would, with no new
    /// advertisement); otherwise nothing.
    void NextLevel();

    static void describe(Describe<GameplayManager>& d);

protected:
    void awake() override;
    void on_start() override;
    void update() override;

private:
    void apply_controls();
    void show_objective(int level);
    void leave_to(const char* scene);
    std::string controls_shown_;
};

/// Sets Gameconstant::selectedlevel from the game manager's level (level 1 without one).
void select_level_from_game_manager();

}  // namespace bw
