// NextLevelButton: the NEXT button of the completion dialog. It can be pressed while the
// level after the one being played is open in the progress record (the completion unlocks
// it a moment after the dialog shows), and hides itself when there is no next level (the
// last level, or a gameplay scene opened without the menus' game manager). Pressing it
// runs GameplayManager::NextLevel.
#pragma once

#include "platform/core/describe.h"
#include "platform/ui/controls.h"

namespace bw {

class NextLevelButton : public Component {
public:
    Ref<Button> button;

    static void describe(Describe<NextLevelButton>& d);

    /// 0-based index of the next level when there is one in the record; -1 otherwise.
    static int next_level();
    /// The next level exists and is open.
    static bool next_level_open();

protected:
    void on_enable() override { refresh(); }
    void update() override { refresh(); }

private:
    void refresh();
};

}  // namespace bw
