#include "game/game_types.h"
#include "menus/character_selection.h"
#include "menus/level_selection.h"
#include "menus/main_ui_handler.h"
#include "menus/settings_rows.h"
#include "menus/show_on_desktop.h"
#include "menus/ui_sound_manager.h"

namespace bw {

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
}

}  // namespace bw
