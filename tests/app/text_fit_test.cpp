// Every text of the game fits its box: each scene of the game's own assets, with every
// panel and dialog shown at once (and every level of the gameplay scene, with its
// objective), laid out on screens of several shapes with the ad banner up, and measured
// with the font and the wrapping and best fit the renderer draws it with.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "platform/render/font.h"
#include "platform/render/ui_layer.h"
#include "platform/services/services.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ui.h"
#include "progress/game_manager.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

// The engine's assets_dir and the font files loaded for measuring both come from this one
// directory, so the texts and the fonts they are measured with belong together.
const fs::path kAssets = fs::path(BW_SOURCE_DIR) / "assets";

// GoogleTest builds a new fixture for each test, so neither the engine nor the font cache is
// shared between tests. The scene tests call load, then show_everything, then check, because check
// measures only what the current layout lists.
class TextFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        debug_log().set_echo(false);
        GameSetup setup;
        setup.assets_dir = kAssets.string();
        SetupResult made = make_game_engine(setup);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use engine_
        // without checking it.
        ASSERT_TRUE(made.engine) << made.error;
        engine_ = std::move(made.engine);
    }

    const Font& font(const std::string& asset) {
        // The name is also the cache key, so an empty asset and "fonts/DejaVuSans" share one
        // entry. Assets are named without their extension, which is added when the file is opened.
        const std::string name = asset.empty() ? "fonts/DejaVuSans" : asset;
        auto it = fonts_.find(name);
        if (it == fonts_.end()) {
            std::string error;
            std::unique_ptr<Font> f = Font::load((kAssets / (name + ".ttf")).string(), &error);
            EXPECT_TRUE(f) << error;
            it = fonts_.emplace(name, std::move(f)).first;
        }
        // The reference stays valid while more fonts are loaded: the map owns each font through a
        // unique_ptr, and adding entries does not move it.
        return *it->second;
    }

    // A failure is recorded here and also returned, so one caller can go on to the next scene
    // while another stops its test.
    bool load(const std::string& scene) {
        std::string error;
        bool ok = engine_->scenes().load_now(scene, &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }

    /// Shows every object under every canvas (panels, dialogs, the level grid's buttons).
    void show_everything() {
        // What the first pass causes to be made is collected in the second, and what that makes in
        // the third. Objects made during the third pass itself keep the state they were made in.
        for (int pass = 0; pass < 3; ++pass) {  // objects made by what was shown show too
            // The list is taken before anything is activated, since activating can add or destroy
            // objects while the tree is being walked. A Ref whose object has gone meanwhile tests
            // false and is passed over.
            std::vector<Ref<GameObject>> all;
            for (GameObject* root : engine_->world().roots())
                collect(root->transform(), all);
            for (const Ref<GameObject>& o : all)
                if (o && under_canvas(*o)) o->set_active(true);
        }
    }
    // Depth first, parent before children, with no test of the active state, so hidden branches
    // are collected too.
    static void collect(Transform& t, std::vector<Ref<GameObject>>& out) {
        out.emplace_back(&t.game_object());
        for (Transform* c : t.children())
            collect(*c, out);
    }

    // The walk starts at the object itself, so the object holding the Canvas counts as being under
    // it.
    static bool under_canvas(const GameObject& o) {
        for (const Transform* t = &o.transform(); t; t = t->parent())
            if (t->game_object().get_component<Canvas>()) return true;
        return false;
    }

    /// Every text shown fits its box on each screen; returns how many texts were measured on
    /// the first screen.
    int check(const std::string& where) {
        // -1 means that no screen has been measured yet. A first screen with no text therefore
        // returns 0 and is not overwritten by a later screen.
        int measured = -1;
        struct Screen {
            int w, h;
        };
        Services::of(*engine_).ads_show_banner(0);
        // The shapes run from 4:3 (1024x768) over 5:3 (800x480) and 16:9 to about 2.37:1
        // (2560x1080).
        for (Screen s : {Screen{1280, 720}, Screen{800, 480}, Screen{1920, 1080}, Screen{1024, 768},
                         Screen{2560, 1080}}) {
            engine_->set_screen_size(s.w, s.h);
            UI& ui = UI::of(*engine_);
            // The layout has to be redone after each size change, because the node boxes and the
            // scale read below belong to the last layout.
            ui.layout();
            int count = 0;
            for (const UiNode& node : ui.nodes()) {
                const Text* text = node.object->get_component<Text>();
                // Texts that would draw nothing are neither measured nor counted, so the returned
                // number stands for visible texts only.
                if (!text || !text->enabled() || text->text.empty() || text->color.a <= 0) continue;
                ++count;
                TextFit fit = fit_text(*text, font(text->font.path), node.rect, ui.scale());
                // The check is not fatal, so one run reports each misfit on each screen.
                EXPECT_TRUE(fit.fits)
                    << where << " at " << s.w << "x" << s.h << ": " << node.object->path() << ": \""
                    << text->text << "\" needs " << fit.extent.x << " x " << fit.extent.y
                    << " px at " << fit.size << " px in a box of " << node.rect.w << " x "
                    << node.rect.h;
            }
            if (measured < 0) measured = count;
        }
        return measured;
    }

    std::unique_ptr<Engine> engine_;
    std::map<std::string, std::unique_ptr<Font>> fonts_;
};

// Shows that the measure can fail at all, without which the scene tests would prove nothing. Each
// step changes one thing: wrapping, box height or best fit.
TEST_F(TextFitTest, TheMeasureCatchesATextTooBigForItsBox) {
    Text text;
    text.text = "CONSTRUCT THE BRIDGE UNDERWATER FOUNDATION USING TOWER CRANE.";
    text.fontSize = 17;
    const ScreenRect box{0, 0, 400, 30};
    EXPECT_FALSE(fit_text(text, font(""), box, 1.0f).fits) << "two lines do not go into 30 px";
    text.wrap = false;
    // The box is now 110 px high, so without wrapping only the width can be the reason for the
    // failure.
    EXPECT_FALSE(fit_text(text, font(""), {0, 0, 400, 110}, 1.0f).fits) << "one line is too wide";
    text.wrap = true;
    EXPECT_TRUE(fit_text(text, font(""), {0, 0, 400, 110}, 1.0f).fits);
    text.bestFit = true;
    // Best fit may go from 17 down to 8, in the same 30 px box that was too low at the full size.
    text.minFontSize = 8;
    EXPECT_TRUE(fit_text(text, font(""), box, 1.0f).fits) << "best fit shrinks it";
}

TEST_F(TextFitTest, EveryTextOfEverySceneFitsItsBox) {
    int scenes = 0;
    for (const auto& entry : fs::directory_iterator(kAssets / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        if (!load(name)) continue;
        show_everything();
        EXPECT_GT(check(name), 0) << "no text measured";
        ++scenes;
    }
    // Guards against a run that passes because it found hardly any scene files.
    EXPECT_GE(scenes, 3);
}

TEST_F(TextFitTest, EveryLevelsObjectiveAndDialogsFitTheirBoxes) {
    ASSERT_TRUE(load("MainMenu"));
    // The manager is fetched once, after the main menu is loaded, and the same pointer is used
    // across all the GamePlay loads below.
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    for (int level = 0; level < manager->GetTotalLevelCount(); ++level) {
        SCOPED_TRACE(level + 1);
        // Zero-based, while the trace and the messages give level + 1. It is set before the load
        // so that the scene starts up with this level.
        manager->levelNo = level;
        ASSERT_TRUE(load("GamePlay"));
        engine_->frame(1.0f / 60);  // the objective is written in the first frames
        engine_->frame(1.0f / 60);
        show_everything();
        const Text* objective = engine_->world()
                                    .find_path("/Canvas/ObjectiveDialog/Box/ObjectiveText")
                                    ->get_component<Text>();
        EXPECT_NE(objective->text.find("Hello Grivo Engineer!"), std::string::npos)
            << "the level's objective is in its dialog";
        EXPECT_GT(check("GamePlay level " + std::to_string(level + 1)), 40);
    }
}

}  // namespace
}  // namespace bw
