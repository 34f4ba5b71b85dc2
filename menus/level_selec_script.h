// LevelSelecScript: the level-selection scene's grid whose levels open by the key
// "levelno" (the number of open levels, stored as 1 when absent). At start the glow stays
// on the newest open level and those after it, and only the open levels' buttons can be
// pressed. A press makes that level the selected one and highlights it.
#pragma once

#include <vector>

#include "platform/core/describe.h"

namespace bw {

class LevelSelecScript : public Component {
public:
    std::vector<Ref<GameObject>> glowImages;       ///< one per level, 10
    std::vector<Ref<GameObject>> highlightImages;  ///< one per level, 10
    std::vector<Ref<GameObject>> lockImages;       ///< the level buttons, 10

    /// Bound to each level button with its 1-based number.
    void hookLevelSelected(int level);
    /// Level buttons 1 to 9 back to scale 1; only the selected level's highlight shows.
    void onOffSelectedLevelImage();
    int last_selected_level() const { return lastSelectedLevel; }

    static void describe(Describe<LevelSelecScript>& d);

protected:
    void awake() override;
    void on_start() override;

private:
    int lastSelectedLevel = 1;
};

}  // namespace bw
