// The level grid of the main menu: one button per level record, built at run time from
// the template "UI/Level/LevelTemplate". Each button shows the level's title, description
// and picture; a locked level's button shows the lock mark, is tinted colorLocked and
// cannot be pressed. Pressing an open one picks the level through MainUIHandler.
//
// Level pictures: the record's imageLink names a picture in the resource folder
// "UI/LevelImages/", that is the image file assets/resources/UI/LevelImages/<imageLink>
// (.png or .jpg); the icon's sprite becomes the asset "resources/UI/LevelImages/<imageLink>".
// A record whose picture has no file leaves the icon without a picture.
#pragma once

#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "progress/game_data.h"

namespace bw {

class LevelButtonHandler : public Component {
public:
    Ref<Text> levelName;
    Ref<Text> description;
    Ref<GameObject> lockedImage;
    Ref<Button> button;
    int levelNo = 0;
    bool locked = false;
    Ref<Image> levelIcon;
    Color colorLocked{0.35f, 0.35f, 0.35f, 1};
    Color normalLocked = Color::white();

    /// Shows level `index` (0-based) as recorded in `record`, then UpdateUI.
    void InitailizeButton(int index, const LevelModelFly& record);
    /// Pressable exactly when not locked; lock mark and tint follow `locked`.
    void UpdateUI();
    /// Picks this button's level (MainUIHandler.levelSelection_OnLevelSelect).
    void OnButtonClick();
    /// A tap on the lock mark of a locked level: says which level opens it
    /// ("Finish level 2 first" on the third button) in a notice.
    void LockedClick();
    /// The notice of a tap on the locked level of 0-based `index`.
    static std::string locked_notice(int index);
    /// The record shown.
    const LevelModelFly& level_model() const { return levelModel; }

    /// The sprite of a picture of the resource folder "UI/LevelImages/", or none when it
    /// has no image file.
    static UiAsset level_picture(Resources& resources, const std::string& imageLink);

    static void describe(Describe<LevelButtonHandler>& d);

protected:
    /// Registers OnButtonClick as a listener of the button's press.
    void on_start() override;

private:
    LevelModelFly levelModel;
};

class LevelUIHandler : public Component {
public:
    bool levelIntialized = false;
    Ref<GameObject> parentForAllLevels;
    int totalLevels = 9;  ///< set to the record count when the grid is built

    /// Makes `count` buttons from `level_template` under parentForAllLevels, in level order.
    void IntializeLevels(const TemplateRef& level_template, int count);
    /// The built buttons, by level index.
    const std::vector<Ref<LevelButtonHandler>>& buttons() const { return levelButtonHandler; }

    static void describe(Describe<LevelUIHandler>& d);

protected:
    /// Builds the grid the first time and refreshes it later; then interstitial 4.
    void on_enable() override;

private:
    std::vector<Ref<LevelButtonHandler>> levelButtonHandler;
};

}  // namespace bw
