/*
 * Turns the stored count of open levels into the state of the grid, then follows the player's
 * choice. awake makes sure the count exists before on_start reads it, and on_start sets the glows
 * and buttons from it. A press enters through hookLevelSelected, which writes the choice to
 * Gameconstant::selectedlevel and has onOffSelectedLevelImage redraw from that shared value. Level
 * numbers are 1-based, list positions 0-based.
 */
#include "menus/level_selec_script.h"

#include <algorithm>

#include "gameplay/gameconstant.h"
#include "platform/core/engine.h"
#include "platform/store/prefs.h"
#include "platform/ui/controls.h"
#include "progress/persistent_keys.h"

namespace bw {

namespace {

constexpr int kLevels = 10;

// Gives null for a position outside the list, so a list with fewer than ten entries simply has the
// rest skipped.
GameObject* entry(const std::vector<Ref<GameObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

void set_pressable(GameObject* button, bool on) {
    if (!button) return;
    for (Button* b : button->get_components<Button>())
        b->interactable = on;
}

}  // namespace

void LevelSelecScript::describe(Describe<LevelSelecScript>& d) {
    d.field("glowImages", &LevelSelecScript::glowImages)
        .field("highlightImages", &LevelSelecScript::highlightImages)
        .field("lockImages", &LevelSelecScript::lockImages)
        .read_only("lastSelectedLevel", &LevelSelecScript::last_selected_level)
        .method("hookLevelSelected", &LevelSelecScript::hookLevelSelected)
        .method("onOffSelectedLevelImage", &LevelSelecScript::onOffSelectedLevelImage);
}

void LevelSelecScript::awake() {
    Prefs& prefs = Prefs::of(engine());
    if (!prefs.has(keys::kLevelno)) prefs.set_int(keys::kLevelno, 1);
}

void LevelSelecScript::on_start() {
    // With 3 levels open the loop below ends at min(1, 9), so glows 0 and 1 go off and level 3
    // keeps its glow. With 1 open the bound is -1 and no glow is touched.
    const int open = Prefs::of(engine()).get_int(keys::kLevelno, 0);
    // The glow stays on the newest open level and the levels after it.
    for (int i = 0; i <= std::min(open - 2, kLevels - 1); ++i)
        if (GameObject* glow = entry(glowImages, i)) glow->set_active(false);
    engine().time().set_time_scale(1);
    for (int i = 0; i < kLevels; ++i)
        set_pressable(entry(lockImages, i), i < open);
}

void LevelSelecScript::hookLevelSelected(int level) {
    // The previous choice must be copied before the next line overwrites it.
    lastSelectedLevel = Gameconstant::selectedlevel;
    Gameconstant::selectedlevel = level;
    onOffSelectedLevelImage();
}

void LevelSelecScript::onOffSelectedLevelImage() {
    for (int i = 0; i < kLevels - 1; ++i)
        if (GameObject* button = entry(lockImages, i))
            button->transform().set_local_scale(Vec3::one());
    for (const Ref<GameObject>& h : highlightImages)
        set_active(h, false);
    // A selection of 0 gives position -1, for which entry returns null, and no highlight shows.
    if (GameObject* h = entry(highlightImages, Gameconstant::selectedlevel - 1))
        h->set_active(true);
}

}  // namespace bw
