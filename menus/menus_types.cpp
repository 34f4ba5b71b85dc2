/*
 * Registers the menu component types with the shared type registry, each under a string name.
 */
#include "game/game_types.h"
#include "menus/character_selection.h"
#include "menus/level_selec_script.h"
#include "menus/level_selection.h"
#include "menus/main_ui_handler.h"
#include "menus/scene_call.h"
#include "menus/settings_rows.h"
#include "menus/show_on_desktop.h"
#include "menus/sound_main_menu.h"
#include "menus/ui_level_manager_templete1.h"
#include "menus/ui_sound_manager.h"

namespace bw {

// Each string repeats its class name letter for letter, including spellings such as
// "LevelSelecScript" and "UI_LevelManager_Templete1", so a renamed class needs a decision about
// its string too. A new menu component needs its header above and a line here. MainMenuUIModel has
// no line because it is a plain struct held in MainUIHandler's list, not a component.
void register_menus_types() {
    types().add<UISoundManager>("UISoundManager");
    types().add<MainUIHandler>("MainUIHandler");
    types().add<CharacterSelection>("CharacterSelection");
    types().add<RobotSelection>("RobotSelection");
    types().add<BikeSelection>("BikeSelection");
    types().add<FoxSelection>("FoxSelection");
    types().add<LevelUIHandler>("LevelUIHandler");
    types().add<LevelButtonHandler>("LevelButtonHandler");
    types().add<SettingSlider>("SettingSlider");
    types().add<SettingToggle>("SettingToggle");
    types().add<SettingChoice>("SettingChoice");
    types().add<SettingsPanel>("SettingsPanel");
    types().add<ShowOnDesktop>("ShowOnDesktop");
    types().add<SceneCall>("SceneCall");
    types().add<LevelSelecScript>("LevelSelecScript");
    types().add<UI_LevelManager_Templete1>("UI_LevelManager_Templete1");
    types().add<Sound_MainMenu>("Sound_MainMenu");
}

}  // namespace bw
