/*
 * Polls the progress record on enabling and on every update, so a level unlocked while the dialog
 * is up makes the button pressable without any notification.
 */
#include "gameplay/next_level_button.h"

#include "gameplay/gameconstant.h"
#include "progress/game_manager.h"

namespace bw {

void NextLevelButton::describe(Describe<NextLevelButton>& d) {
    d.field("button", &NextLevelButton::button);
}

int NextLevelButton::next_level() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return -1;
    const int next = manager->levelNo + 1;
    // With 10 levels, levelNo 8 gives 9, while levelNo 9 gives 10, which is out of range, so -1.
    return next >= 1 && next < manager->GetTotalLevelCount() ? next : -1;
}

bool NextLevelButton::next_level_open() {
    const int next = next_level();
    // A non-negative index also proves that the manager exists, so Instance() needs no second null
    // test.
    return next >= 0 && !GameManager::Instance()->GetLevel(next).locked;
}

void NextLevelButton::refresh() {
    if (next_level() < 0) {
        game_object().set_active(false);
        return;
    }
    if (Button* b = button.get()) b->interactable = next_level_open();
}

}  // namespace bw
