// MainUIHandler: the main menu's screen switcher. At most one listed panel is shown at a
// time; the handler leads from the main menu through the character and vehicle carousels
// to the level grid, records the choices in the GameManager and loads "GamePlay". At start
// it shows the main-menu interstitial and the banner, starts the menu music and shows the
// one-time bonus screen once the second level is open. The back key shows the exit
// question while the main menu's own content is active.
//
// Fields: exitPanel, BonusCanvas, BonusContainer, MainMenu (scene objects), mainUIModel
// (the screen list), rateUsLink and moreGamesLink (the store and more-games pages).
#pragma once

#include <string>
#include <vector>

#include "platform/core/singleton.h"

namespace bw {

/// The menu screens; the numbers are the stored values.
enum class UIScreens {
    MAIN_MENU = 0,
    LEVEL_SELECTION = 1,
    CHAPTER_SELECTION = 2,
    ROBOT_SELECTION = 3,
    BIKE_SELECTION = 4,
    GUN_SELECTION = 5,
    LOADING = 7,
    EXIT = 8,
    FOX_SELECTION = 9,
};

/// Read from a stored number (0-5, 7-9) or a name ("ROBOT_SELECTION"); written as the number.
template <>
struct Codec<UIScreens> {
    static bool read(const Value& v, UIScreens& out, ReadContext& ctx);
    static Value write(UIScreens s);
};

/// One entry of the screen list: the panel shown for a screen.
struct MainMenuUIModel {
    Ref<GameObject> panel;
    UIScreens screenName = UIScreens::MAIN_MENU;
    static void describe(Describe<MainMenuUIModel>& d);
};

class MainUIHandler : public Component {
public:
    Ref<GameObject> exitPanel;
    Ref<GameObject> BonusCanvas;
    Ref<GameObject> BonusContainer;
    Ref<GameObject> MainMenu;
    std::vector<MainMenuUIModel> mainUIModel;
    std::string rateUsLink = "https://bridgeworks.example/store";
    std::string moreGamesLink = "https://bridgeworks.example/more-games";

    static MainUIHandler* Instance() { return LookedUp<MainUIHandler>::get(); }
    static void set_Instance(MainUIHandler* h) { LookedUp<MainUIHandler>::set(h); }

    /// Hides every listed panel, shows the first one of `screen`; LOADING loads "GamePlay".
    void TurnOnUI(UIScreens screen);
    /// Hides the panel of every entry, in list order.
    void ResetAllUI();

    // Button handlers; those marked "click" play the button sound after the switch.
    void Play();                                      ///< character carousel; click
    void robotSelection_SelectRobot(int index);       ///< selectedRoot; vehicle carousel; click
    void robotSelectionBack();                        ///< main menu; click
    void bikeSelection_CharacterSelect(int index);    ///< bikeSelected; level grid; click
    void bikeSelection_Back();                        ///< character carousel
    void foxSelection_CharacterSelect(int index);     ///< foxSelected; level grid; click
    void foxSelection_Back();                         ///< vehicle carousel
    void levelSelection_OnLevelSelect(int index);     ///< levelNo (0-based); loading; click
    void levelSelection_OnLevelSelectionBack();       ///< main menu; click
    void levelSelection_OnBackClick();                ///< vehicle carousel; click
    void chapterSelection_OnChapterClick(int index);  ///< chapterNo; level grid
    void chapterSelection_ChapterMenuBack();          ///< main menu
    void RateUS();                                    ///< opens rateUsLink; click
    void MoreGame();                                  ///< opens moreGamesLink; click
    void exitpanel_ExitYes();                         ///< quits the application
    void PlayButtonSound();                           ///< click only
    void HideBannerAd();
    void ShowBannerAd();

    static void describe(Describe<MainUIHandler>& d);

protected:
    void on_start() override;
    void update() override;

private:
    void click();
};

}  // namespace bw
