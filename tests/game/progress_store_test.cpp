// The progress store against a save database on disk: what reaches the disk when.
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "platform/store/kv_store.h"
#include "platform/store/prefs.h"
#include "progress/game_data_handler.h"
#include "progress/persistent_keys.h"
#include "progress/user_consent_manager.h"
#include "tests/platform/core/core_fixture.h"

namespace bw::test {
namespace {

// Runs the engine on preferences kept in a real directory, so a test can compare what the game has
// set with what has reached the disk.
class ProgressOnDisk : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        register_game_types();
        save_dir_ = dir_ / "save";
    }
    // The store takes save_dir_ as it stands when the engine is configured, so the path must be
    // set by then. The test below drops its engine after SetUp, which makes the next one start
    // with the final path.
    void configure(Engine& engine) override { engine.add(std::make_unique<Prefs>(save_dir_)); }
    void load(const std::string& scene_json) {
        write("scenes/A.json", scene_json);
        std::string error;
        ASSERT_TRUE(engine().scenes().load_now("A", &error)) << error;
        frames(1);
    }
    // What a start after a crash would find: the database as of the last flush.
    KeyValueStore on_disk() { return KeyValueStore(save_dir_); }

    std::filesystem::path save_dir_;
};

TEST_F(ProgressOnDisk, TheConsentAnswerIsOnDiskAsSoonAsItIsGiven) {
    const struct {
        const char* op;
        int consent;
    } answers[] = {{"OnClickYes", 1}, {"OnClickNo", 0}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.op);
        // The engine goes first because its preferences use the directory deleted next. Without
        // both steps the first answer would still be stored in the second round, and the check
        // that nothing has been shown yet would fail.
        engine_.reset();
        std::filesystem::remove_all(save_dir_);
        load(R"({"objects": [
            {"name": "Panel", "active": false},
            {"name": "Consent", "components": [{"type": "UserConsentManager",
                "TermsPanel": {"ref": "/Panel"}}]}]})");
        // Loading the scene and running a frame must not count as an answer; this also proves that
        // the value found later comes from the click.
        EXPECT_FALSE(on_disk().has(keys::kTermsShown));
        auto* consent = engine().world().find_path("/Consent")->get_component<UserConsentManager>();
        // Wrapped in std::string to compare the text, as == on two char pointers would compare
        // addresses.
        if (std::string(a.op) == "OnClickYes")
            consent->OnClickYes();
        else
            consent->OnClickNo();
        // No frame, no scene change, no clean exit: the answer is already saved.
        KeyValueStore disk = on_disk();
        EXPECT_EQ(disk.get_int(keys::kTermsShown), 1);
        // The fallback of -1 tells a stored refusal, which is 0, from a key that was never
        // written.
        EXPECT_EQ(disk.get_int(keys::kUserConsent, -1), a.consent);
    }
}

}  // namespace
}  // namespace bw::test

namespace bw::test {
namespace {

// The authored record of these tests: three levels (the first open), one character, one
// vehicle and two fox characters.
constexpr const char* kAuthored = R"({"objects": [{"name": "GameManager", "components": [
    {"type": "GameManager"},
    {"type": "GameDataHandler", "gameData": {"data": {
      "levelModel": [
        {"levelTitle": "Inspect", "levelDescription": "Drive to the river", "locked": false,
         "imageLink": "level1"},
        {"levelTitle": "Drill", "imageLink": "level2"},
        {"levelTitle": "Last", "imageLink": "level3"}],
      "robotModel": [{"health": 0.5, "healthRecovery": 0.25, "stamina": 0.75,
                      "staminaRecovery": 1}],
      "bikeModel": [{"acceleration": 0.5, "brakingPower": 0.6, "topSpeed": 0.75,
                     "handling": 0.4}],
      "characterModel": [{}, {}]}}}]}]})";

// Starts the game repeatedly on different stored records and compares the loaded data with the
// authored record above. The two differ in values and list lengths, which shows where each loaded
// value came from.
class StoredRecord : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        register_game_types();
    }
    // Starts the game on a store holding `stored` under "GameState".
    const GameData& start_with(const std::string& stored) {
        // A fresh engine for each start. The returned reference points into the current engine's
        // world, so the next call leaves it dangling: finish reading one result before starting
        // again.
        engine_.reset();
        // Cleared after the old engine is gone and before the new start, so the line counts and
        // searches concern this start alone.
        debug_log().clear();
        // The record has to be in the store before the scene loads, since the data handler comes
        // to life with the scene.
        Prefs::of(engine()).set_string(keys::kGameState, stored);
        write("scenes/A.json", kAuthored);
        std::string error;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(engine().scenes().load_now("A", &error)) << error;
        frames(1);
        return engine()
            .world()
            .find_path("/GameManager")
            ->get_component<GameDataHandler>()
            ->gameData;
    }
    // Counts the summary line, which is written once per repaired start however many fields were
    // filled in, and not at all for a whole record.
    int repair_lines() { return debug_log().count("stored progress repaired"); }
};

// Wraps the given level items, comma-separated JSON objects, in a record whose other lists are
// complete. Their values differ from the authored ones, for example topSpeed 0.7 against 0.75, so
// a test can tell that the stored ones were used.
std::string levels(const std::string& items) {
    return R"({"data":{"levelModel":[)" + items +
           R"(],"robotModel":[{"health":0.1,"healthRecovery":0.2,"stamina":0.3,"staminaRecovery":0.4}],)"
           R"("bikeModel":[{"acceleration":0.9,"brakingPower":0.8,"topSpeed":0.7,"handling":0.6}],)"
           R"("characterModel":[{}]}})";
}

TEST_F(StoredRecord, APartialOrMistypedRecordIsFilledFromTheAuthoredOneFieldByField) {
    // With no data at all, the whole authored record stands in, and that counts as a single
    // repair.
    const GameData& whole = start_with("{}");
    EXPECT_EQ(whole.data.levelModel.size(), 3u);
    EXPECT_FALSE(whole.data.levelModel[0].locked);
    EXPECT_EQ(whole.data.levelModel[1].levelTitle, "Drill");
    EXPECT_EQ(whole.data.robotModel.size(), 1u);
    EXPECT_EQ(whole.data.characterModel.size(), 2u);
    EXPECT_EQ(repair_lines(), 1);
    EXPECT_TRUE(debug_log().contains("/data: missing, the default kept"));

    const GameData& five = start_with(R"({"data":5})");
    EXPECT_EQ(five.data.levelModel.size(), 3u);
    EXPECT_FALSE(five.data.levelModel[0].locked);
    EXPECT_TRUE(debug_log().contains("/data: expected an object, found 5"));

    // An empty list is treated like a missing one, so the player is never left without levels or
    // vehicles.
    const GameData& empty = start_with(
        R"({"data":{"levelModel":[],"robotModel":[],"bikeModel":[],"characterModel":[]}})");
    EXPECT_EQ(empty.data.levelModel.size(), 3u);
    EXPECT_EQ(empty.data.robotModel.size(), 1u);
    // at() throws on an empty list, so a failed repair shows up as a test failure instead of a
    // read out of bounds.
    EXPECT_FLOAT_EQ(empty.data.bikeModel.at(0).topSpeed, 0.75f);
    EXPECT_EQ(empty.data.characterModel.size(), 2u);
    EXPECT_TRUE(debug_log().contains("/data/levelModel: an empty list, the default's 3 kept"));
}

TEST_F(StoredRecord, EveryValidValueThePlayerEarnedIsKept) {
    // Levels 1 and 2 were unlocked by play; level 3's lock is mistyped; the second level's
    // title was renamed in an older version; the character's health is mistyped.
    const GameData& g = start_with(
        R"({"data":{"levelModel":[{"levelTitle":"Old","locked":false},{"locked":false},)"
        R"({"locked":"no","imageLink":7},5],"robotModel":[{"health":"full","stamina":0.125}]}})");
    const auto& l = g.data.levelModel;
    // Stops the test if the length is wrong, as the checks below index up to 3. The stored list
    // has four entries against three authored ones, and is neither cut nor replaced.
    ASSERT_EQ(l.size(), 4u);  // the stored record keeps its own length
    EXPECT_EQ(l[0].levelTitle, "Old");
    EXPECT_FALSE(l[0].locked);
    EXPECT_EQ(l[0].imageLink, "level1");  // missing: the authored one
    EXPECT_EQ(l[1].levelTitle, "Drill");
    EXPECT_FALSE(l[1].locked);  // earned
    EXPECT_TRUE(l[2].locked);   // "no" is no bool: the authored lock
    EXPECT_EQ(l[2].imageLink, "level3");
    // The fourth stored entry is the number 5, not an object, and there is no authored level at
    // that index to fall back on.
    EXPECT_EQ(l[3].levelTitle, "Level");  // past the authored levels: a new record's values
    EXPECT_TRUE(l[3].locked);
    // Fields are settled one at a time within the same entry: the health "full" is no number and
    // becomes the authored 0.5, the stored stamina 0.125 stays, and the missing staminaRecovery is
    // filled with 1.
    EXPECT_FLOAT_EQ(g.data.robotModel[0].health, 0.5f);
    EXPECT_FLOAT_EQ(g.data.robotModel[0].stamina, 0.125f);
    EXPECT_FLOAT_EQ(g.data.robotModel[0].staminaRecovery, 1.0f);
    EXPECT_EQ(g.data.bikeModel.size(), 1u);
    EXPECT_EQ(repair_lines(), 1);
    // The path counts from zero, so /2/ is the third level.
    EXPECT_TRUE(
        debug_log().contains("/data/levelModel/2/locked: expected true or false, found \"no\""));
}

TEST_F(StoredRecord, AWholeRecordIsTakenAsItIsAndNothingIsLogged) {
    const GameData& g = start_with(levels(
        R"({"levelTitle":"A","levelDescription":"","totalEnemies":0,"maxInWaves":0,"playerType":"Robot",)"
        R"("locked":false,"unlockNextOnSucces":true,"imageLink":"x","objective":""})"));
    // One level, although the authored record has three: a valid shorter list is not topped up.
    // The single character against two authored ones shows the same.
    EXPECT_EQ(g.data.levelModel.size(), 1u);
    EXPECT_EQ(g.data.levelModel[0].imageLink, "x");
    EXPECT_FLOAT_EQ(g.data.bikeModel[0].topSpeed, 0.7f);
    EXPECT_EQ(g.data.characterModel.size(), 1u);
    EXPECT_EQ(repair_lines(), 0);
}

TEST_F(StoredRecord, ArraysKeepAtMostTheirBound) {
    std::string many;
    // Builds 5000 items titled L0 to L4999, with a comma before each one but the first.
    for (int i = 0; i < 5000; ++i)
        many += std::string(i ? "," : "") + R"({"levelTitle":"L)" + std::to_string(i) + "\"}";
    const GameData& g = start_with(levels(many));
    ASSERT_EQ(g.data.levelModel.size(), kMaxRecordEntries);
    // The first entries are the ones kept: with a bound of 100 the last title is L99.
    EXPECT_EQ(g.data.levelModel.back().levelTitle,
              std::string("L").append(std::to_string(kMaxRecordEntries - 1)));
    EXPECT_TRUE(debug_log().contains("/data/levelModel: 5000 items, only the first 100 kept"));
}

}  // namespace
}  // namespace bw::test
