/*
 * Builds one button per level record and keeps the buttons in step with the records.
 * LevelUIHandler does this whenever it is enabled: the first time it loads the template and
 * instantiates the buttons, later it only fills the existing ones again. Each button keeps its own
 * copy of its record, derives its look from the locked flag and passes a press on to MainUIHandler
 * as a 0-based index. The position of a button in levelButtonHandler equals its level index, and
 * the refresh relies on that.
 */
#include "menus/level_selection.h"

#include "platform/ui/notice.h"

#include "menus/main_ui_handler.h"
#include "menus/menu_records.h"
#include "platform/core/engine.h"
#include "platform/services/services.h"

namespace bw {

void LevelButtonHandler::describe(Describe<LevelButtonHandler>& d) {
    d.field("levelName", &LevelButtonHandler::levelName)
        .field("description", &LevelButtonHandler::description)
        .field("lockedImage", &LevelButtonHandler::lockedImage)
        .field("button", &LevelButtonHandler::button)
        .field("levelNo", &LevelButtonHandler::levelNo)
        .field("locked", &LevelButtonHandler::locked)
        .field("levelIcon", &LevelButtonHandler::levelIcon)
        .field("colorLocked", &LevelButtonHandler::colorLocked)
        .field("normalLocked", &LevelButtonHandler::normalLocked)
        .method("UpdateUI", &LevelButtonHandler::UpdateUI)
        .method("OnButtonClick", &LevelButtonHandler::OnButtonClick)
        .method("LockedClick", &LevelButtonHandler::LockedClick);
}

UiAsset LevelButtonHandler::level_picture(Resources& resources, const std::string& imageLink) {
    // A link containing ".." is refused because it could lead out of the picture folder once it is
    // appended to the path.
    if (imageLink.empty() || imageLink.find("..") != std::string::npos) return {};
    std::string asset = "resources/UI/LevelImages/" + imageLink;
    // The search only proves that a picture exists under one of the three extensions. The asset
    // returned is named without an extension.
    if (resources.find_file(asset, {".png", ".jpg", ".jpeg"}).empty()) return {};
    return UiAsset{asset};
}

void LevelButtonHandler::on_start() {
    if (!button) return;
    // The listener holds a Ref and tests it at the time of the press, instead of relying on a bare
    // this pointer.
    Ref<LevelButtonHandler> self(this);
    button->add_listener([self] {
        if (self) self->OnButtonClick();
    });
}

void LevelButtonHandler::InitailizeButton(int index, const LevelModelFly& record) {
    levelNo = index;
    levelModel = record;
    if (levelName) levelName->text = record.levelTitle;
    if (description) description->text = record.levelDescription;
    locked = record.locked;
    if (levelIcon) levelIcon->sprite = level_picture(engine().resources(), record.imageLink);
    // Must come after locked is assigned, since UpdateUI takes the pressable state, lock mark and
    // tint from that flag.
    UpdateUI();
}

void LevelButtonHandler::UpdateUI() {
    if (button) button->interactable = !locked;
    if (lockedImage) lockedImage->set_active(locked);
    if (levelIcon) levelIcon->color = locked ? colorLocked : normalLocked;
}

void LevelButtonHandler::OnButtonClick() {
    // Without a MainUIHandler the press does nothing.
    if (MainUIHandler* handler = MainUIHandler::Instance())
        handler->levelSelection_OnLevelSelect(levelNo);
}

std::string LevelButtonHandler::locked_notice(int index) {
    // The level before it opens it; the first one has none to point at.
    if (index < 1) return "This level is locked";
    // The 0-based index of a level is also the 1-based number of the level before it, so it is
    // printed unchanged: index 4, the fifth level, names level 4.
    return "Finish level " + std::to_string(index) + " first";
}

void LevelButtonHandler::LockedClick() {
    // An open level gives no notice, even if its lock mark still receives a tap.
    if (!locked) return;
    Notice::of(engine()).show(locked_notice(levelNo));
}

void LevelUIHandler::describe(Describe<LevelUIHandler>& d) {
    d.field("levelIntialized", &LevelUIHandler::levelIntialized)
        .field("parentForAllLevels", &LevelUIHandler::parentForAllLevels)
        .field("totalLevels", &LevelUIHandler::totalLevels);
}

void LevelUIHandler::on_enable() {
    GameManager* records = menu_records();
    if (levelIntialized) {
        // Refresh the built buttons only; a record array that shrank leaves the rest as
        // they were.
        int count = records ? records->GetTotalLevelCount() : 0;
        // Without records count is 0, so the loop body never runs and records is not dereferenced.
        for (size_t i = 0; i < levelButtonHandler.size() && static_cast<int>(i) < count; ++i)
            if (LevelButtonHandler* b = levelButtonHandler[i].get())
                b->InitailizeButton(static_cast<int>(i), records->GetLevel(static_cast<int>(i)));
    } else {
        totalLevels = records ? records->GetTotalLevelCount() : 0;
        std::string error;
        TemplateRef level_template =
            engine().resources().load_template("UI/Level/LevelTemplate", &error);
        // A failed load is only logged here; IntializeLevels returns at once when it is given an
        // empty template.
        if (!level_template) debug_log().error("LevelUIHandler: " + error);
        IntializeLevels(level_template, totalLevels);
        levelIntialized = true;
    }
    Services::of(engine()).ads_show_interstitial(4);
}

void LevelUIHandler::IntializeLevels(const TemplateRef& level_template, int count) {
    GameManager* records = menu_records();
    if (!level_template || !records) return;
    // The caller's count is cut to the number of records, so GetLevel below is never asked for an
    // index past the last one.
    count = std::min(count, records->GetTotalLevelCount());
    Transform* parent = parentForAllLevels ? &parentForAllLevels->transform() : nullptr;
    for (int index = 0; index < count; ++index) {
        std::string error;
        GameObject* made = engine().resources().instantiate(*level_template, parent, &error);
        LevelButtonHandler* b = made ? made->get_component<LevelButtonHandler>() : nullptr;
        if (!b) {
            debug_log().error(
                "LevelUIHandler: " +
                (made ? std::string("the level template has no LevelButtonHandler") : error));
            // An instance without a LevelButtonHandler is removed again, otherwise it would stay
            // in the grid as an entry nothing fills in.
            if (made) world().destroy(made);
            // Stopping at the first failure, instead of skipping it, keeps list position and level
            // index equal for the buttons already made.
            return;
        }
        b->InitailizeButton(index, records->GetLevel(index));
        levelButtonHandler.push_back(Ref<LevelButtonHandler>(b));
    }
}

}  // namespace bw
