/*
 * Switches the menu between its panels and records what the player picks on the way to a level.
 * Nearly all button handlers follow one path: store the choice if there is one, call TurnOnUI for
 * the next screen, then play the click sound. TurnOnUI hides every listed panel before it shows
 * one, and for LOADING it also starts the scene change. Choices travel to the game through the
 * GameManager, and the robot and bike choices are written to Prefs as well. A missing GameManager
 * leaves the choice unrecorded there, but the screens still switch.
 */
#include "menus/main_ui_handler.h"

#include <array>

#include "menus/menu_records.h"
#include "menus/ui_sound_manager.h"
#include "platform/input/input.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "progress/persistent_keys.h"

namespace bw {

namespace {

// Pairs a screen with the spelling accepted for it in stored data.
struct ScreenName {
    UIScreens screen;
    const char* name;
};
// The codec searches this table, so the order of rows does not matter. A new screen needs a row
// here and a larger array size; a size above the number of rows would leave entries with a null
// name, which the string comparison in read cannot take.
constexpr std::array<ScreenName, 9> kScreens{{
    {UIScreens::MAIN_MENU, "MAIN_MENU"},
    {UIScreens::LEVEL_SELECTION, "LEVEL_SELECTION"},
    {UIScreens::CHAPTER_SELECTION, "CHAPTER_SELECTION"},
    {UIScreens::ROBOT_SELECTION, "ROBOT_SELECTION"},
    {UIScreens::BIKE_SELECTION, "BIKE_SELECTION"},
    {UIScreens::GUN_SELECTION, "GUN_SELECTION"},
    {UIScreens::LOADING, "LOADING"},
    {UIScreens::EXIT, "EXIT"},
    {UIScreens::FOX_SELECTION, "FOX_SELECTION"},
}};

}  // namespace

// Text is compared with the names, exactly and with case, and a number with the enum values. The
// number 4 gives BIKE_SELECTION, while 6 belongs to no row and ends in the error below with out
// not assigned.
bool Codec<UIScreens>::read(const Value& v, UIScreens& out, ReadContext& ctx) {
    for (const ScreenName& s : kScreens) {
        bool match = v.is_string() ? v.as_string() == s.name
                                   : v.is_number() && v.as_number() == static_cast<int>(s.screen);
        if (match) {
            out = s.screen;
            return true;
        }
    }
    return ctx.expected("a menu screen (0-5, 7-9 or a name such as \"ROBOT_SELECTION\")", v);
}

Value Codec<UIScreens>::write(UIScreens s) {
    return Value(static_cast<int>(s));
}

void MainMenuUIModel::describe(Describe<MainMenuUIModel>& d) {
    d.field("panel", &MainMenuUIModel::panel).field("screenName", &MainMenuUIModel::screenName);
}

void MainUIHandler::describe(Describe<MainUIHandler>& d) {
    d.field("exitPanel", &MainUIHandler::exitPanel)
        .field("BonusCanvas", &MainUIHandler::BonusCanvas)
        .field("BonusContainer", &MainUIHandler::BonusContainer)
        .field("MainMenu", &MainUIHandler::MainMenu)
        .field("mainUIModel", &MainUIHandler::mainUIModel)
        .field("rateUsLink", &MainUIHandler::rateUsLink)
        .field("moreGamesLink", &MainUIHandler::moreGamesLink)
        .method("TurnOnUI", &MainUIHandler::TurnOnUI)
        .method("ResetAllUI", &MainUIHandler::ResetAllUI)
        .method("Play", &MainUIHandler::Play)
        .method("robotSelection_SelectRobot", &MainUIHandler::robotSelection_SelectRobot)
        .method("robotSelectionBack", &MainUIHandler::robotSelectionBack)
        .method("bikeSelection_CharacterSelect", &MainUIHandler::bikeSelection_CharacterSelect)
        .method("bikeSelection_Back", &MainUIHandler::bikeSelection_Back)
        .method("foxSelection_CharacterSelect", &MainUIHandler::foxSelection_CharacterSelect)
        .method("foxSelection_Back", &MainUIHandler::foxSelection_Back)
        .method("levelSelection_OnLevelSelect", &MainUIHandler::levelSelection_OnLevelSelect)
        .method("levelSelection_OnLevelSelectionBack",
                &MainUIHandler::levelSelection_OnLevelSelectionBack)
        .method("levelSelection_OnBackClick", &MainUIHandler::levelSelection_OnBackClick)
        .method("chapterSelection_OnChapterClick", &MainUIHandler::chapterSelection_OnChapterClick)
        .method("chapterSelection_ChapterMenuBack",
                &MainUIHandler::chapterSelection_ChapterMenuBack)
        .method("RateUS", &MainUIHandler::RateUS)
        .method("MoreGame", &MainUIHandler::MoreGame)
        .method("exitpanel_ExitYes", &MainUIHandler::exitpanel_ExitYes)
        .method("PlayButtonSound", &MainUIHandler::PlayButtonSound)
        .method("HideBannerAd", &MainUIHandler::HideBannerAd)
        .method("ShowBannerAd", &MainUIHandler::ShowBannerAd);
}

void MainUIHandler::on_start() {
    Services& services = Services::of(engine());
    GameManager* manager = GameManager::Instance();
    // Going by the code, a set flag suppresses the interstitial for this one start. The next line
    // clears it, so the following start shows the ad unless the flag was set again. Without a
    // GameManager the ad is shown.
    if (!manager || !manager->showMainMenuAd) services.ads_show_interstitial(1);
    if (manager) manager->showMainMenuAd = false;
    services.ads_show_banner(0);
    // This only hides panels; no listed panel is turned on until a handler calls TurnOnUI.
    ResetAllUI();
    UISoundManager* sounds = UISoundManager::Instance();
    sounds->CityBgSound(sounds->mmSound);

    // The one-time bonus screen, once the second level is open. A record with a single
    // level has no second one to look at.
    GameManager* records = menu_records();
    // This leaves on_start early, so any start-up work that does not depend on records has to
    // stand above it. The count check also guards GetLevel(1), which is the second level because
    // indices start at 0.
    if (!records || records->GetTotalLevelCount() < 2) return;
    Prefs& prefs = Prefs::of(engine());
    if (prefs.get_int(keys::kBonus, 0) == 0 && !records->GetLevel(1).locked) {
        // The mark is stored as soon as the condition holds, whether or not the two bonus objects
        // are set, so later starts skip this block.
        prefs.set_int(keys::kBonus, 1);
        if (BonusCanvas) BonusCanvas->set_active(true);
        if (BonusContainer) BonusContainer->set_active(true);
    }
}

void MainUIHandler::update() {
    if (!Input::of(engine()).back_pressed()) return;
    // active_in_hierarchy also takes the parents into account, so the back key does nothing here
    // while MainMenu sits under a hidden object.
    if (MainMenu && MainMenu->active_in_hierarchy() && exitPanel) exitPanel->set_active(true);
}

void MainUIHandler::ResetAllUI() {
    for (const MainMenuUIModel& entry : mainUIModel)
        if (entry.panel) entry.panel->set_active(false);
}

// Only the first entry for the screen is shown, so a duplicate further down the list stays hidden.
// A screen with no entry leaves all listed panels off, yet LOADING still loads the scene.
void MainUIHandler::TurnOnUI(UIScreens screen) {
    ResetAllUI();
    for (const MainMenuUIModel& entry : mainUIModel) {
        if (entry.screenName != screen) continue;
        if (entry.panel) entry.panel->set_active(true);
        break;
    }
    if (screen == UIScreens::LOADING) {
        // Time scale is global engine state, so it is put back to 1 before the game scene is
        // requested; a scale of 0 would otherwise carry over.
        engine().time().set_time_scale(1);
        engine().scenes().load("GamePlay");
    }
}

void MainUIHandler::click() {
    UISoundManager* sounds = UISoundManager::Instance();
    sounds->EffectsSounds(sounds->buttonSound);
}

void MainUIHandler::Play() {
    TurnOnUI(UIScreens::ROBOT_SELECTION);
    click();
}

// The index goes to two places: the GameManager for the running game, and Prefs under
// kLastEngineer, which is written even when there is no GameManager.
void MainUIHandler::robotSelection_SelectRobot(int index) {
    if (GameManager* m = GameManager::Instance()) m->selectedRoot = index;
    Prefs::of(engine()).set_int(keys::kLastEngineer, index);
    TurnOnUI(UIScreens::BIKE_SELECTION);
    click();
}

void MainUIHandler::robotSelectionBack() {
    TurnOnUI(UIScreens::MAIN_MENU);
    click();
}

// Works like robotSelection_SelectRobot, with kLastVehicle as the stored key, and leads on to the
// level grid.
void MainUIHandler::bikeSelection_CharacterSelect(int index) {
    if (GameManager* m = GameManager::Instance()) m->bikeSelected = index;
    Prefs::of(engine()).set_int(keys::kLastVehicle, index);
    TurnOnUI(UIScreens::LEVEL_SELECTION);
    click();
}

void MainUIHandler::bikeSelection_Back() {
    TurnOnUI(UIScreens::ROBOT_SELECTION);
}

// Unlike the robot and bike choices, this one is kept in the GameManager only and is not written
// to Prefs.
void MainUIHandler::foxSelection_CharacterSelect(int index) {
    if (GameManager* m = GameManager::Instance()) m->foxSelected = index;
    TurnOnUI(UIScreens::LEVEL_SELECTION);
    click();
}

void MainUIHandler::foxSelection_Back() {
    TurnOnUI(UIScreens::BIKE_SELECTION);
}

void MainUIHandler::levelSelection_OnLevelSelect(int index) {
    // The level has to be recorded before TurnOnUI requests the "GamePlay" scene, so that the
    // choice is already in place when that scene starts. LevelButtonHandler::OnButtonClick arrives
    // here with its 0-based levelNo.
    if (GameManager* m = GameManager::Instance()) m->levelNo = index;
    TurnOnUI(UIScreens::LOADING);
    click();
}

void MainUIHandler::levelSelection_OnLevelSelectionBack() {
    TurnOnUI(UIScreens::MAIN_MENU);
    click();
}

void MainUIHandler::levelSelection_OnBackClick() {
    TurnOnUI(UIScreens::BIKE_SELECTION);
    click();
}

// Stores the chapter and opens the level grid without a click sound; a button that needs one can
// also call PlayButtonSound.
void MainUIHandler::chapterSelection_OnChapterClick(int index) {
    if (GameManager* m = GameManager::Instance()) m->chapterNo = index;
    TurnOnUI(UIScreens::LEVEL_SELECTION);
}

void MainUIHandler::chapterSelection_ChapterMenuBack() {
    TurnOnUI(UIScreens::MAIN_MENU);
}

void MainUIHandler::RateUS() {
    Services::of(engine()).open_link(rateUsLink);
    click();
}

void MainUIHandler::MoreGame() {
    Services::of(engine()).open_link(moreGamesLink);
    click();
}

void MainUIHandler::exitpanel_ExitYes() {
    Services::of(engine()).quit();
}

void MainUIHandler::PlayButtonSound() {
    click();
}

void MainUIHandler::HideBannerAd() {
    Services::of(engine()).ads_hide_banner();
}

void MainUIHandler::ShowBannerAd() {
    // Uses the same argument as on_start, so the banner comes back as it was first requested.
    Services::of(engine()).ads_show_banner(0);
}

}  // namespace bw
