// The progress store against a save database on disk: what reaches the disk when.
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "platform/store/kv_store.h"
#include "platform/store/prefs.h"
#include "progress/persistent_keys.h"
#include "progress/user_consent_manager.h"
#include "tests/platform/core/core_fixture.h"

namespace bw::test {
namespace {

class ProgressOnDisk : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        register_game_types();
        save_dir_ = dir_ / "save";
    }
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
        engine_.reset();
        std::filesystem::remove_all(save_dir_);
        load(R"({"objects": [
            {"name": "Panel", "active": false},
            {"name": "Consent", "components": [{"type": "UserConsentManager",
                "TermsPanel": {"ref": "/Panel"}}]}]})");
        EXPECT_FALSE(on_disk().has(keys::kTermsShown));
        auto* consent = engine().world().find_path("/Consent")->get_component<UserConsentManager>();
        if (std::string(a.op) == "OnClickYes")
            consent->OnClickYes();
        else
            consent->OnClickNo();
        // No frame, no scene change, no clean exit: the answer is already saved.
        KeyValueStore disk = on_disk();
        EXPECT_EQ(disk.get_int(keys::kTermsShown), 1);
        EXPECT_EQ(disk.get_int(keys::kUserConsent, -1), a.consent);
    }
}

}  // namespace
}  // namespace bw::test
