// UI_LevelManager_Templete1: the older level grid, whose levels open by the keys
// "LevelNo" (the level to play) and "UnLockedLevels" (how many are open), both stored as 1
// while 0. At start the open levels' lock overlays (child 0 of each button) are hidden; a
// press on an open level stores its number in "LevelNo" and loads build index 2, a press
// on a locked one shows the locked-level message.
#pragma once

#include <vector>

#include "platform/core/describe.h"
#include "platform/ui/graphics.h"

namespace bw {

class UI_LevelManager_Templete1 : public Component {
public:
    Ref<GameObject> lockedPanel;                ///< the locked-level message
    std::vector<UiAsset> NormalImages;          ///< one picture per level
    std::vector<UiAsset> PressedImages;         ///< one picture per level
    std::vector<Ref<GameObject>> levelNumbers;  ///< the level buttons, siblings in level order

    void setDefaultLevel();
    /// Bound to each level button with the button's picture.
    void GetlevelSetImage(Ref<Image> picture);
    /// The locked message's button: click, hide it.
    void OnOK();
    /// Back button: click, load build index 0.
    void OnBack();

    static void describe(Describe<UI_LevelManager_Templete1>& d);

protected:
    void on_start() override;

private:
    void click();
};

}  // namespace bw
