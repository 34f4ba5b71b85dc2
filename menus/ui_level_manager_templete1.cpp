/*
 * Runs a level grid whose state lives in the two Prefs integers rather than in the component. The
 * start step fills in missing values and removes the open levels' locks; a press then reads the
 * same values again to choose between loading the level and showing the message. Level numbers
 * count from 1, while button positions and vector indices count from 0.
 */
#include "menus/ui_level_manager_templete1.h"

#include "gameplay/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/store/prefs.h"
#include "progress/persistent_keys.h"

namespace bw {

void UI_LevelManager_Templete1::describe(Describe<UI_LevelManager_Templete1>& d) {
    d.field("lockedPanel", &UI_LevelManager_Templete1::lockedPanel)
        .field("NormalImages", &UI_LevelManager_Templete1::NormalImages)
        .field("PressedImages", &UI_LevelManager_Templete1::PressedImages)
        .field("levelNumbers", &UI_LevelManager_Templete1::levelNumbers)
        .method("setDefaultLevel", &UI_LevelManager_Templete1::setDefaultLevel)
        .method("GetlevelSetImage", &UI_LevelManager_Templete1::GetlevelSetImage)
        .method("OnOK", &UI_LevelManager_Templete1::OnOK)
        .method("OnBack", &UI_LevelManager_Templete1::OnBack);
}

void UI_LevelManager_Templete1::on_start() {
    setDefaultLevel();
}

// The sound is optional: without the named object or its SoundManager, the press goes on silently.
void UI_LevelManager_Templete1::click() {
    GameObject* o = world().find("Game play Sound");
    if (SoundManager* s = o ? o->get_component<SoundManager>() : nullptr) s->playClickSound();
}

void UI_LevelManager_Templete1::setDefaultLevel() {
    Prefs& prefs = Prefs::of(engine());
    // Both defaults are stored before the comparison below reads them, so a fresh store gives 1
    // and 1 and opens the first level.
    if (prefs.get_int(keys::kLevelNo, 0) == 0) prefs.set_int(keys::kLevelNo, 1);
    if (prefs.get_int(keys::kUnLockedLevels, 0) == 0) prefs.set_int(keys::kUnLockedLevels, 1);
    const int unlocked = prefs.get_int(keys::kUnLockedLevels, 0);
    // When the chosen level is beyond the open ones, the locks stay as the scene has them.
    if (unlocked < prefs.get_int(keys::kLevelNo, 0)) return;
    // Bounded by both counts, so a stored 12 with 10 buttons touches 10; empty slots and buttons
    // without children are skipped.
    for (int i = 0; i < unlocked && i < static_cast<int>(levelNumbers.size()); ++i) {
        GameObject* button = levelNumbers[static_cast<size_t>(i)].get();
        Transform* lock = button ? button->transform().child(0) : nullptr;
        if (lock) lock->game_object().set_active(false);
    }
}

void UI_LevelManager_Templete1::GetlevelSetImage(Ref<Image> picture) {
    Image* image = picture.get();
    if (!image) return;
    // The button's place among its siblings is its level: the third has index 2, needs 3 open
    // levels and stores 3.
    const int i = image->transform().sibling_index();
    Prefs& prefs = Prefs::of(engine());
    if (prefs.get_int(keys::kUnLockedLevels, 0) < i + 1) {
        set_active(lockedPanel, true);
        return;
    }
    click();
    if (i < static_cast<int>(PressedImages.size()))
        image->sprite = PressedImages[static_cast<size_t>(i)];
    prefs.set_int(keys::kLevelNo, i + 1);
    engine().time().set_time_scale(1);
    engine().scenes().load(2);
}

void UI_LevelManager_Templete1::OnOK() {
    click();
    set_active(lockedPanel, false);
}

void UI_LevelManager_Templete1::OnBack() {
    click();
    engine().time().set_time_scale(1);
    engine().scenes().load(0);
}

}  // namespace bw
