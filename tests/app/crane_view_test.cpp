// The crane levels' camera shows the work: with the crane turned towards each spot of its
// level, the hook, the piece waiting or the spot it goes to are in the main camera's view
// together (not behind the mast, not off the screen). The game's own gameplay scene, the
// level chosen as the level grid does.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/game_setup.h"
#include "gameplay/gameconstant.h"
#include "platform/render/camera.h"
#include "progress/game_manager.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

class CraneViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        debug_log().set_echo(false);
        GameSetup setup;
        setup.assets_dir = (fs::path(BW_SOURCE_DIR) / "assets").string();
        SetupResult made = make_game_engine(setup);
        ASSERT_TRUE(made.engine) << made.error;
        engine_ = std::move(made.engine);
        engine_->set_screen_size(1280, 720);
    }
    void TearDown() override { Gameconstant::selectedlevel = 1; }

    void play(int level) {
        std::string error;
        ASSERT_TRUE(engine_->scenes().load_now("MainMenu", &error)) << error;
        frames(1);
        GameManager* manager = GameManager::Instance();
        ASSERT_NE(manager, nullptr);
        manager->levelNo = level - 1;
        ASSERT_TRUE(engine_->scenes().load_now("GamePlay", &error)) << error;
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->frame(1.0f / 60);
    }
    Transform& at(const std::string& path) {
        GameObject* o = engine_->world().find_path(path);
        EXPECT_NE(o, nullptr) << path;
        return o->transform();
    }
    /// Turns the tower crane's top so the jib (its -x) points at `p` and runs the trolley to it.
    void aim_tower(Vec3 p) {
        Transform& top = at("/Vehicles/TowerCrane/Top");
        Vec3 d = p - top.position();
        const float heading = std::atan2(d.x, d.z) * kRadToDeg;
        top.set_rotation(Quat::angle_axis(heading + 90, Vec3::up()));
        const float reach = std::sqrt(d.x * d.x + d.z * d.z);
        Transform& trolley = at("/Vehicles/TowerCrane/Top/Head/Rail/Trolley");
        Vec3 lp = trolley.local_position();
        lp.z = 9.646837f + (reach - 8) / 7.8f;  // the rail's scale (tools/gameplay_scene/cranes.py)
        trolley.set_local_position(lp);
        frames(150);  // the camera eases after the turn
    }
    void expect_in_view(const std::string& path, const char* what) {
        Camera* camera = Camera::main(engine_->world());
        ASSERT_NE(camera, nullptr);
        Vec3 v = camera->world_to_viewport_point(at(path).position());
        EXPECT_GT(v.z, 0) << what << " " << path << " is behind the camera";
        EXPECT_TRUE(v.x > 0.02f && v.x < 0.98f && v.y > 0.02f && v.y < 0.98f)
            << what << " " << path << " at viewport (" << v.x << ", " << v.y << ")";
    }

    std::unique_ptr<Engine> engine_;
};

const char* kHook = "/Vehicles/TowerCrane/Top/Head/Rail/Trolley/Carriage/Hook/Block";

TEST_F(CraneViewTest, TheTowerCraneViewShowsTheHookWithThePileAndWithEachSpot) {
    for (int level : {3, 5, 6}) {
        SCOPED_TRACE(level);
        play(level);
        const std::string site = "/Levels/Site" + std::to_string(level);
        expect_in_view(kHook, "at the start, the hook");
        expect_in_view(site + "/Pile/Waiting2", "at the start, the pile");
        for (int zone = 1; zone <= 3; ++zone) {
            const std::string z = site + "/DropZones/Zone" + std::to_string(zone);
            aim_tower(at(z).position());
            expect_in_view(kHook, "over its spot, the hook");
            expect_in_view(z, "the spot");
        }
    }
}

TEST_F(CraneViewTest, LevelTwosViewShowsTheDrillAtEachHole) {
    play(2);
    const char* drill = "/Vehicles/TowerCrane/Top/Head/Rail/Trolley/Carriage/Driller/Drill";
    expect_in_view(drill, "at the start, the drill");
    for (int spot = 1; spot <= 3; ++spot) {
        const std::string s = "/Levels/Site2/HoleSpots/HoleSpot" + std::to_string(spot);
        aim_tower(at(s).position());
        expect_in_view(drill, "over its hole, the drill");
        expect_in_view(s, "the hole's spot");
    }
}

TEST_F(CraneViewTest, TheMobileCraneViewShowsItsHookAndTheFenceSpots) {
    play(8);
    const char* hook = "/Vehicles/MobileCrane/Turret/Boom/Telescope/Tip/Hook/Block";
    Transform& crane = at("/Vehicles/MobileCrane");
    crane.set_position({15, 0.75f, 85});  // at its work place
    frames(150);
    expect_in_view(hook, "the hook");
    for (int zone = 1; zone <= 3; ++zone)
        expect_in_view("/Levels/Site8/DropZones/Zone" + std::to_string(zone), "the fence spot");
}

}  // namespace
}  // namespace bw
