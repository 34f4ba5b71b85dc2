// The main menu's screen switcher, the selection carousels and the level grid on small
// scenes of their own, for the cases the game's content does not reach: record counts of
// one and zero, missing models, templates and pictures, screens without a panel.
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "menus/character_selection.h"
#include "menus/level_selection.h"
#include "menus/main_ui_handler.h"
#include "platform/input/input.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_types.h"
#include "progress/game_manager.h"
#include "tests/platform/audio/audio_fixture.h"

namespace bw::test {
namespace {

// Builds a JSON array of n records whose topSpeed tells them apart: 0.25, 0.5, 0.75 and so on,
// with the same acceleration in each. The tests read the top-speed bar to learn which record is
// current. Zero records give "[]".
std::string bikes(int n) {
    std::string out = "[";
    for (int i = 0; i < n; ++i)
        out += std::string(i ? ", " : "") + R"({"acceleration": 0.1, "topSpeed": )" +
               std::to_string(0.25 * (i + 1)) + "}";
    return out + "]";
}

// The first `open` levels are unlocked and the rest locked. Titles and picture links count from 1
// while the game's level numbers count from 0, so levels(3, 2) gives L1 and L2 open and L3 locked,
// and L3 is level number 2.
std::string levels(int n, int open = 1) {
    std::string out = "[";
    for (int i = 0; i < n; ++i)
        out += std::string(i ? ", " : "") + R"({"levelTitle": "L)" + std::to_string(i + 1) +
               R"(", "imageLink": "level)" + std::to_string(i + 1) + R"(", "locked": )" +
               (i < open ? "false" : "true") + "}";
    return out + "]";
}

// A menu scene: /GameManager with the records, /UI (sounds), /Handler (MainUIHandler with
// a list entry for each screen panel under /Canvas), a vehicle carousel on
// /Canvas/Vehicles with its models under /Stage and its top-speed bar, and a level grid
// on /Canvas/Levels.
class MenuTest : public AudioTest {
protected:
    // Only writes files; no menu is loaded yet. Each test calls load_menu itself, so it can first
    // change or remove templates and pictures.
    void SetUp() override {
        AudioTest::SetUp();
        register_ui_types();
        register_game_types();
        wav("click", 0.5);
        wav("music", 2.0);
        write("build.json", R"({"scenes": ["Menu", "GamePlay"]})");
        // This scene has no GameManager of its own, so one found after the change of scene must
        // have come over from the menu.
        write("scenes/GamePlay.json", R"({"objects": [{"name": "Play"}]})");
        // The icon and the lock do not take raycasts, so they cannot catch a click meant for the
        // button beneath them. The locked colour is grey and the normal one white, which lets a
        // test tell the two states apart.
        write("resources/UI/Level/LevelTemplate.json", R"({"objects": [
            {"name": "Level", "components": [
                {"type": "Rect", "size": [100, 60]}, {"type": "Image"}, {"type": "Button"},
                {"type": "LevelButtonHandler", "levelName": {"ref": "./Title"},
                 "lockedImage": {"ref": "./Lock"}, "button": {"ref": "."},
                 "levelIcon": {"ref": "./Icon"}, "colorLocked": [0.5, 0.5, 0.5, 1],
                 "normalLocked": [1, 1, 1, 1]}],
             "children": [
                {"name": "Title", "components": [{"type": "Text"}]},
                {"name": "Icon", "components": [{"type": "Image", "raycastTarget": false}]},
                {"name": "Lock", "components": [{"type": "Image", "raycastTarget": false}]}]}]})");
        models(3);
    }
    /// Writes `n` vehicle model templates (A, B, C, ...) under Shop/Bikes.
    void models(int n) {
        // The folder is emptied first, so going from three models to two leaves no stale C behind.
        // With n = 0 the folder does not exist at all afterwards.
        std::filesystem::remove_all(dir_ / "resources" / "Shop" / "Bikes");
        for (int i = 0; i < n; ++i) {
            std::string name(1, static_cast<char>('A' + i));
            write("resources/Shop/Bikes/" + name + ".json",
                  R"({"objects": [{"name": ")" + name + R"(", "children": [{"name": "Body"}]}]})");
        }
    }
    /// Starts a fresh game (new engine, empty store) on the menu scene.
    void load_menu(const std::string& bike_records = bikes(3),
                   const std::string& level_records = levels(10)) {
        // Drops the old engine before the scene file is rewritten, so that no state from an
        // earlier load_menu in the same test carries over. Tests with a table of cases rely on
        // this.
        engine_.reset();
        // The record arrays are pasted in as raw JSON, so the arguments must be valid arrays. The
        // screens are given as stored numbers, except for one given by name, so both forms are
        // read. FOX_SELECTION has no entry here, which the test for a screen without a panel
        // depends on.
        write("scenes/Menu.json", R"({"objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"},
                {"type": "GameDataHandler", "gameData": {"data": {"levelModel": )" +
                                      level_records + R"(, "bikeModel": )" + bike_records +
                                      R"(}}}]},
            {"name": "UI", "components": [{"type": "UISoundManager",
                "bgAmbientCity": {"ref": "/City"}, "effects": {"ref": "/Effects"},
                "mmSound": {"asset": "sounds/music"}, "buttonSound": {"asset": "sounds/click"}}]},
            {"name": "City", "components": [{"type": "AudioSource", "playOnAwake": false}]},
            {"name": "Effects", "components": [{"type": "AudioSource", "playOnAwake": false}]},
            {"name": "Stage"},
            {"name": "Handler", "components": [{"type": "MainUIHandler",
                "MainMenu": {"ref": "/Canvas/Main"}, "exitPanel": {"ref": "/Canvas/Exit"},
                "BonusCanvas": {"ref": "/Canvas/Bonus"},
                "BonusContainer": {"ref": "/Canvas/Bonus/Content"},
                "mainUIModel": [
                    {"panel": {"ref": "/Canvas/Home"}, "screenName": 0},
                    {"panel": {"ref": "/Canvas/Levels"}, "screenName": 1},
                    {"panel": {"ref": "/Canvas/Robots"}, "screenName": "ROBOT_SELECTION"},
                    {"panel": {"ref": "/Canvas/Vehicles"}, "screenName": 4},
                    {"panel": {"ref": "/Canvas/Loading"}, "screenName": 7}]}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Main"},
                {"name": "Home"},
                {"name": "Robots", "active": false},
                {"name": "Loading", "active": false},
                {"name": "Exit", "active": false},
                {"name": "Bonus", "active": false, "children": [{"name": "Content", "active": false}]},
                {"name": "Bar", "components": [{"type": "Image", "fillMethod": "horizontal"}]},
                {"name": "Vehicles", "active": false, "components": [{"type": "BikeSelection",
                    "selectButton": {"ref": "/Canvas/Vehicles/Choose"}, "parentObj": {"ref": "/Stage"},
                    "topSpeedFillImage": {"ref": "/Canvas/Bar"}}],
                 "children": [{"name": "Choose", "components": [{"type": "Image"}, {"type": "Button"}]}]},
                {"name": "Levels", "active": false, "components": [{"type": "LevelUIHandler",
                    "parentForAllLevels": {"ref": "/Canvas/Levels/Grid"}}],
                 "children": [{"name": "Grid", "components": [{"type": "GridLayout", "columns": 5}]}]}
            ]}]})");
        engine().set_screen_size(800, 480);
        UI::of(engine());
        load("Menu");
        frames(1, 0.02f);
    }
    // Takes the name of a scene and hides any load of the base fixture, which in this class can be
    // reached only by its qualified name. A failed ASSERT leaves only this helper, not the calling
    // test.
    void load(const std::string& name) {
        std::string error;
        ASSERT_TRUE(engine().scenes().load_now(name, &error)) << error;
    }
    GameObject& object(const std::string& path) {
        GameObject* o = engine().world().find_path(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Takes the parents into account: an object whose own flag is on still counts as hidden under
    // an inactive parent.
    bool active(const std::string& path) { return object(path).active_in_hierarchy(); }
    BikeSelection& carousel() { return at<BikeSelection>("/Canvas/Vehicles"); }
    MainUIHandler& handler() { return at<MainUIHandler>("/Handler"); }
    GameManager& manager() { return at<GameManager>("/GameManager"); }
    Services& services() { return Services::of(engine()); }
    LevelUIHandler& grid() { return at<LevelUIHandler>("/Canvas/Levels"); }
    /// Names of the active vehicle models under /Stage.
    Names shown_models() {
        Names out;
        for (Transform* c : object("/Stage").transform().children())
            if (c->game_object().active_self()) out.push_back(c->game_object().name());
        return out;
    }
    // Activating the panel is all it takes: the carousel loads its models and fills its bars in
    // response.
    void open_vehicles() { object("/Canvas/Vehicles").set_active(true); }
};

TEST_F(MenuTest, PagingWrapsOverTheNumberOfRecords) {
    struct Case {
        int records;
        std::vector<int> after_next;      // currentCharacter after each OnNextClick
        std::vector<int> after_previous;  // then after each OnPreviousClick
    };
    // With three records, next runs 0, 1, 2, 0 and previous runs 0, 2, 1, 0. A single record wraps
    // onto itself. With no records the index must stay at 0, and a plain remainder by the count
    // would divide by zero.
    const Case cases[] = {
        {3, {1, 2, 0}, {2, 1, 0}},
        {1, {0, 0}, {0, 0}},
        {0, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("records " + std::to_string(c.records));
        // A fresh game for each row puts currentCharacter back at 0, which the expected sequences
        // start from.
        load_menu(bikes(c.records));
        open_vehicles();
        EXPECT_EQ(carousel().totalNoOfCharacter, c.records);
        for (int expected : c.after_next) {
            carousel().OnNextClick();
            EXPECT_EQ(carousel().currentCharacter, expected);
        }
        for (int expected : c.after_previous) {
            carousel().OnPreviousClick();
            EXPECT_EQ(carousel().currentCharacter, expected);
        }
    }
}

TEST_F(MenuTest, WithoutRecordsNoModelIsShownAndNothingCanBeChosen) {
    load_menu(bikes(0));
    open_vehicles();
    // Stepping back from 0 is the case that could leave the index at -1 when there is nothing to
    // wrap to.
    carousel().OnPreviousClick();
    EXPECT_EQ(carousel().currentCharacter, 0);
    EXPECT_TRUE(shown_models().empty());
    EXPECT_FALSE(active("/Canvas/Vehicles/Choose"));
    EXPECT_FLOAT_EQ(at<Image>("/Canvas/Bar").fillAmount, 0.0f);
}

TEST_F(MenuTest, OneModelAtATimeIsShownAndBarsFollowTheRecord) {
    load_menu();
    EXPECT_TRUE(object("/Stage").transform().children().empty())
        << "nothing loads before the screen";
    open_vehicles();
    EXPECT_EQ(shown_models(), Names{"A"});
    // All three models are loaded at the first opening and stay loaded; paging only changes which
    // one is active.
    EXPECT_EQ(object("/Stage").transform().child_count(), 3);
    EXPECT_FLOAT_EQ(at<Image>("/Canvas/Bar").fillAmount, 0.25f);
    carousel().OnNextClick();
    EXPECT_EQ(shown_models(), Names{"B"});
    EXPECT_FLOAT_EQ(at<Image>("/Canvas/Bar").fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(carousel().bikeModel.acceleration, 0.1f);

    object("/Canvas/Vehicles").set_active(false);
    EXPECT_TRUE(shown_models().empty()) << "no model while the screen is hidden";
    // The bar is cleared by hand, so the 0.5 found later can only come from reopening the screen.
    // The carousel must also remember that it stood on B.
    at<Image>("/Canvas/Bar").fillAmount = 0;
    open_vehicles();
    EXPECT_EQ(object("/Stage").transform().child_count(), 3) << "the models are loaded once";
    EXPECT_EQ(shown_models(), Names{"B"});
    EXPECT_FLOAT_EQ(at<Image>("/Canvas/Bar").fillAmount, 0.5f) << "bars refilled";
    // One request for each of the two openings, so the ad is tied to showing the screen and not to
    // loading the models.
    EXPECT_EQ(services().count("ads", "interstitial 3"), 2);
}

TEST_F(MenuTest, AnEntryWithoutATemplateShowsNoModelButKeepsItsRecord) {
    // Two templates for three records leave the last record without a model.
    models(2);
    load_menu(bikes(3));
    open_vehicles();
    // One step back from 0 wraps to record 2. Its bar value is 0.25 * 3 = 0.75, so the record is
    // in use even though no model appears.
    carousel().OnPreviousClick();
    EXPECT_EQ(carousel().currentCharacter, 2);
    EXPECT_TRUE(shown_models().empty());
    EXPECT_FLOAT_EQ(at<Image>("/Canvas/Bar").fillAmount, 0.75f);
    EXPECT_TRUE(active("/Canvas/Vehicles/Choose"));
}

TEST_F(MenuTest, AMissingModelFolderIsLoggedAndChoosingStillRecordsTheEntry) {
    models(0);
    // Takes away the parent folder as well, so the whole path that the carousel looks for is
    // missing.
    std::filesystem::remove_all(dir_ / "resources" / "Shop");
    load_menu();
    open_vehicles();
    EXPECT_TRUE(debug_log().contains("no resource folder \"Shop/Bikes\""));
    EXPECT_TRUE(object("/Stage").transform().children().empty());
    carousel().OnNextClick();
    EXPECT_FLOAT_EQ(at<Image>("/Canvas/Bar").fillAmount, 0.5f);
    // Choosing depends on the records alone: index 1 reaches the GameManager and the menu moves on
    // to the levels as usual.
    carousel().OnSelect();
    EXPECT_EQ(manager().bikeSelected, 1);
    EXPECT_TRUE(active("/Canvas/Levels"));
    EXPECT_FALSE(active("/Canvas/Vehicles"));
}

TEST_F(MenuTest, HandlerOperationsSwitchScreensAndClickAsTabled) {
    struct Case {
        const char* op;
        int arg;            // -1: none
        const char* shown;  // panel shown afterwards, or null for none
        bool click;
    };
    // The rows run in order on one menu, and the checks after the loop read what they left behind:
    // the arguments 2, 1, 1 and 3 must be found in the GameManager. A new row that sets one of
    // these fields or calls an ad operation can change those totals.
    const Case cases[] = {
        {"Play", -1, "/Canvas/Robots", true},
        {"robotSelection_SelectRobot", 2, "/Canvas/Vehicles", true},
        {"robotSelectionBack", -1, "/Canvas/Home", true},
        {"bikeSelection_CharacterSelect", 1, "/Canvas/Levels", true},
        {"bikeSelection_Back", -1, "/Canvas/Robots", false},
        {"foxSelection_CharacterSelect", 1, "/Canvas/Levels", true},
        {"foxSelection_Back", -1, "/Canvas/Vehicles", false},
        {"levelSelection_OnLevelSelectionBack", -1, "/Canvas/Home", true},
        {"levelSelection_OnBackClick", -1, "/Canvas/Vehicles", true},
        {"chapterSelection_OnChapterClick", 3, "/Canvas/Levels", false},
        {"chapterSelection_ChapterMenuBack", -1, "/Canvas/Home", false},
        {"RateUS", -1, nullptr, true},
        {"MoreGame", -1, nullptr, true},
        {"PlayButtonSound", -1, nullptr, true},
        {"HideBannerAd", -1, nullptr, false},
        {"ShowBannerAd", -1, nullptr, false},
        {"exitpanel_ExitYes", -1, nullptr, false},
    };
    load_menu();
    const char* panels[] = {"/Canvas/Home", "/Canvas/Robots", "/Canvas/Vehicles", "/Canvas/Levels",
                            "/Canvas/Loading"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        // Hides every panel first, so a panel left over from the row before cannot make this one
        // pass. Rows with no expected panel then prove that the operation opens none.
        handler().ResetAllUI();
        // Silences a click that may still be playing from the previous row, which would otherwise
        // be taken for this row's.
        at("/Effects").Stop();
        // Looks the operation up by name in the type information, so the table also proves that
        // each name is registered and can be called with the argument given.
        const MethodInfo* m = handler().type_info().method(c.op);
        ASSERT_NE(m, nullptr);
        ReadContext ctx;
        Value arg(c.arg);
        m->invoke(&handler(), c.arg >= 0 ? &arg : nullptr, ctx);
        // Every panel is checked, not just the expected one, so an operation that opens a second
        // panel fails too. When no panel is expected, the comparison yields false for each.
        for (const char* p : panels)
            EXPECT_EQ(active(p), c.shown && std::string(p) == c.shown) << p;
        EXPECT_EQ(at("/Effects").is_playing_clip("click"), c.click);
    }
    EXPECT_EQ(manager().selectedRoot, 2);
    EXPECT_EQ(manager().bikeSelected, 1);
    EXPECT_EQ(manager().foxSelected, 1);
    EXPECT_EQ(manager().chapterNo, 3);
    EXPECT_EQ(services().count("ads", "banner-hide"), 1);
    EXPECT_EQ(services().count("ads", "banner-show 0"), 2) << "the start's and ShowBannerAd's";
    EXPECT_EQ(services().count("app", "quit"), 1);
}

TEST_F(MenuTest, AScreenWithoutAnEntryLeavesEveryPanelHidden) {
    load_menu();
    // Opens the robot screen first, so there is a visible panel that the switch has to hide.
    handler().Play();
    handler().TurnOnUI(UIScreens::FOX_SELECTION);
    for (const char* p : {"/Canvas/Home", "/Canvas/Robots", "/Canvas/Vehicles", "/Canvas/Levels"})
        EXPECT_FALSE(active(p)) << p;
}

TEST_F(MenuTest, ChoosingALevelShowsTheLoadingPanelAndLoadsGamePlayAtTimeScaleOne) {
    load_menu(bikes(3), levels(10, 3));
    // A paused game, as time scale 0 stops scaled time. The choice must set it back to 1 or the
    // new scene would start frozen.
    engine().time().set_time_scale(0);
    handler().levelSelection_OnLevelSelect(2);
    // Level numbers count from 0, so 2 is the third level, the last of the three opened here.
    EXPECT_EQ(manager().levelNo, 2);
    EXPECT_TRUE(active("/Canvas/Loading"));
    EXPECT_EQ(engine().time().time_scale(), 1.0f);
    // The scene changes during this frame and not inside the call above, which is why the loading
    // panel could still be examined.
    frames(1, 0.02f);
    EXPECT_EQ(engine().scenes().active_name(), "GamePlay");
    EXPECT_EQ(GameManager::Instance()->levelNo, 2) << "the choice survives the load";
}

TEST_F(MenuTest, TheBonusRuleNeedsASecondLevel) {
    // With one record there is no second level to look at, so the rule must neither store anything
    // nor show the bonus.
    load_menu(bikes(3), levels(1));
    EXPECT_FALSE(Prefs::of(engine()).has("Bonus"));
    EXPECT_FALSE(active("/Canvas/Bonus"));
    // The second level is open this time. The stored value and the panel both come from this load,
    // since load_menu starts with an empty store.
    load_menu(bikes(3), levels(2, 2));
    EXPECT_EQ(Prefs::of(engine()).get_int("Bonus"), 1);
    // Content and its parent both start inactive, so this passes only if both were switched on.
    EXPECT_TRUE(active("/Canvas/Bonus/Content"));
}

TEST_F(MenuTest, TheBackKeyShowsTheExitQuestionOnlyWhileTheMainMenuIsActive) {
    load_menu();
    object("/Canvas/Main").set_active(false);
    Input::of(engine()).key_down("escape");
    frames(1, 0.02f);
    Input::of(engine()).key_up("escape");
    EXPECT_FALSE(active("/Canvas/Exit"));
    // The key is pressed in the same way both times and only the main menu's state differs, so the
    // different outcome is due to that state.
    object("/Canvas/Main").set_active(true);
    Input::of(engine()).key_down("escape");
    frames(1, 0.02f);
    EXPECT_TRUE(active("/Canvas/Exit"));
}

TEST_F(MenuTest, LevelButtonsShowTheirRecordsPicturesAndLocks) {
    // The contents are plain text and not real images, so this is about finding the file. A
    // record's link has no extension, and both .png and .jpg must be found for it.
    write("resources/UI/LevelImages/level1.png", "png");
    write("resources/UI/LevelImages/level2.jpg", "jpg");
    load_menu(bikes(3), levels(3, 2));
    object("/Canvas/Levels").set_active(true);
    ASSERT_EQ(grid().buttons().size(), 3u);
    EXPECT_EQ(grid().totalLevels, 3);
    struct Expect {
        const char* picture;
        bool locked;
    };
    // The sprite path keeps the folder and drops the extension. Without a picture the path stays
    // empty, but the button is still created with its title and lock.
    const Expect expected[] = {{"resources/UI/LevelImages/level1", false},
                               {"resources/UI/LevelImages/level2", false},
                               {"", true}};  // level3 has no picture file
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        LevelButtonHandler& b = *grid().buttons()[static_cast<size_t>(i)];
        EXPECT_EQ(b.levelNo, i);
        EXPECT_EQ(b.levelName->text, std::string("L").append(std::to_string(i + 1)));
        EXPECT_EQ(b.levelIcon->sprite.path, expected[i].picture);
        // Four signs must agree on the lock: the button's response to clicks, the lock image, the
        // icon's colour and the record.
        EXPECT_EQ(b.button->interactable, !expected[i].locked);
        EXPECT_EQ(b.lockedImage->active_self(), expected[i].locked);
        EXPECT_EQ(b.levelIcon->color, expected[i].locked ? b.colorLocked : b.normalLocked);
    }
    // Compares addresses, so the grid's own list and the order of the children on screen must hold
    // the very same objects.
    EXPECT_EQ(&object("/Canvas/Levels/Grid").transform().child(1)->game_object(),
              &grid().buttons()[1]->game_object())
        << "buttons are ordered by level";
}

TEST_F(MenuTest, PicturesOutsideTheLevelPictureFolderAreNotUsed) {
    // This file does exist, one folder above the level pictures, so "../secret" must be turned
    // down for leaving the folder and not for want of a file. The link "level9" stays inside the
    // folder but has no file.
    write("resources/UI/secret.png", "png");
    for (const char* link : {"", "../secret", "level9"})
        EXPECT_TRUE(LevelButtonHandler::level_picture(engine().resources(), link).empty()) << link;
}

TEST_F(MenuTest, ALevelButtonWithoutAPicturePicksItsLevel) {
    load_menu(bikes(3), levels(3, 3));
    object("/Canvas/Levels").set_active(true);
    frames(1, 0.02f);  // the buttons start and register their listeners
    // Goes through the UI's own click handling and not through the handler's method, so it also
    // covers the listener that ties the third button to level number 2.
    ASSERT_TRUE(UI::of(engine()).click(grid().buttons()[2]->game_object()));
    frames(1, 0.02f);
    EXPECT_EQ(manager().levelNo, 2);
    EXPECT_TRUE(active("/Canvas/Loading"));
}

TEST_F(MenuTest, TheGridIsBuiltOnceAndRefreshedFromTheRecords) {
    load_menu(bikes(3), levels(4, 1));
    object("/Canvas/Levels").set_active(true);
    // Kept to compare with the button found after reopening: the same address shows that it was
    // refreshed in place and not built again.
    LevelButtonHandler* second = grid().buttons()[1].get();
    EXPECT_TRUE(second->locked);
    object("/Canvas/Levels").set_active(false);
    // Unlocks the level after number 0, while the grid is hidden. The button must pick the change
    // up from the record at the next opening.
    manager().UnlockNextLevel(0);
    object("/Canvas/Levels").set_active(true);
    ASSERT_EQ(grid().buttons().size(), 4u);
    EXPECT_EQ(grid().buttons()[1].get(), second);
    EXPECT_FALSE(second->locked);
    EXPECT_TRUE(second->button->interactable);
    EXPECT_EQ(object("/Canvas/Levels/Grid").transform().child_count(), 4);
    EXPECT_EQ(services().count("ads", "interstitial 4"), 2);
}

TEST_F(MenuTest, AMissingLevelTemplateLeavesTheGridEmpty) {
    // Must come before the levels screen opens, because the template is needed when the grid is
    // first built.
    std::filesystem::remove(dir_ / "resources/UI/Level/LevelTemplate.json");
    load_menu();
    object("/Canvas/Levels").set_active(true);
    EXPECT_TRUE(grid().buttons().empty());
    // The grid counts as set up even though it holds no buttons. The rest of the screen carries
    // on: the ad is requested and the back button still leads to the vehicles.
    EXPECT_TRUE(grid().levelIntialized);
    EXPECT_TRUE(debug_log().contains("UI/Level/LevelTemplate"));
    EXPECT_EQ(services().count("ads", "interstitial 4"), 1);
    handler().levelSelection_OnBackClick();
    EXPECT_TRUE(active("/Canvas/Vehicles"));
}

TEST(UIScreensCodec, ReadsStoredNumbersAndNamesAndRejectsOthers) {
    struct Case {
        Value in;
        bool ok;
        UIScreens out;
    };
    // Valid numbers are whole and belong to a screen, so 6 and 10 are refused although 7 and 9 are
    // accepted, and 1.5 is not rounded. Names must match in upper and lower case.
    const Case cases[] = {
        {Value(0), true, UIScreens::MAIN_MENU},
        {Value(7), true, UIScreens::LOADING},
        {Value(9), true, UIScreens::FOX_SELECTION},
        {Value("BIKE_SELECTION"), true, UIScreens::BIKE_SELECTION},
        {Value(6), false, UIScreens::MAIN_MENU},
        {Value(10), false, UIScreens::MAIN_MENU},
        {Value(1.5), false, UIScreens::MAIN_MENU},
        {Value("bike_selection"), false, UIScreens::MAIN_MENU},
    };
    for (const Case& c : cases) {
        // A new context for each row, so that first_error cannot come from an earlier one.
        ReadContext ctx("menu.json");
        // The refused rows expect MAIN_MENU, the value set here, so a failed read must not put
        // another screen in its place.
        UIScreens s = UIScreens::MAIN_MENU;
        EXPECT_EQ(Codec<UIScreens>::read(c.in, s, ctx), c.ok) << c.in.to_json();
        EXPECT_EQ(s, c.out) << c.in.to_json();
        if (!c.ok) {
            EXPECT_NE(ctx.first_error().find("a menu screen"), std::string::npos);
        }
    }
    // Writing gives the number and not the name, even though reading takes both.
    EXPECT_EQ(Codec<UIScreens>::write(UIScreens::LOADING).as_number(), 7);
}

}  // namespace
}  // namespace bw::test
