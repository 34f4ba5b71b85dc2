// KeyboardPedals: W/Up, S/Down and Space press and release the GameController pedals of the
// car tagged "Maincar", once per change of the keys, as the on-screen pedals do.
#include "gameplay/keyboard_pedals.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "gameplay/gameconstant.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_system.h"
#include "platform/store/prefs.h"
#include "vehicles/car_controller.h"

namespace bw::test {
namespace {

// The ground's top face is at y = 0 and the car starts a little above it. KeyboardPedals sits on
// the same object as the GameController it drives, and /Pedals stands for the on-screen pedals,
// whose active state decides whether keys count.
constexpr const char* kScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [
    {"type": "BoxCollider", "size": [100, 1, 100]}]},
  {"name": "Car", "tag": "Maincar", "position": [0, 0.7, 0], "components": [
    {"type": "Rigidbody", "mass": 1200},
    {"type": "BoxCollider", "size": [1.8, 0.6, 4], "center": [0, 0.3, 0]},
    {"type": "CarController", "enginePower": 1500, "wheels": {"ref": "./Wheels"}}],
   "children": [{"name": "Wheels", "children": [
     {"name": "FL", "position": [-0.8, 0, 1.3], "components": [{"type": "WheelCollider", "radius": 0.4}]},
     {"name": "FR", "position": [0.8, 0, 1.3], "components": [{"type": "WheelCollider", "radius": 0.4}]},
     {"name": "RL", "position": [-0.8, 0, -1.3], "components": [{"type": "WheelCollider", "radius": 0.4}]},
     {"name": "RR", "position": [0.8, 0, -1.3], "components": [{"type": "WheelCollider", "radius": 0.4}]}]}]},
  {"name": "Pedals"},
  {"name": "GameController", "components": [
    {"type": "GameController"},
    {"type": "KeyboardPedals", "controller": {"ref": "."}, "pedals": {"ref": "/Pedals"}}]}
]})";

class KeyboardPedalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Types must be registered before the scene loads, because the scene names its components
        // by type.
        register_physics_types();
        register_game_types();
        debug_log().set_echo(false);
        // selectedlevel is static and outlives the engine, so it is saved here and put back in
        // TearDown; otherwise the value 2 would leak into later tests of the same process.
        saved_level_ = Gameconstant::selectedlevel;
        Gameconstant::selectedlevel = 2;  // the controller looks the car up at start
        // The process id and the test name keep test runs in parallel processes out of each
        // other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("bw_pedals_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "scenes");
        std::ofstream(dir_ / "build.json") << R"({"scenes": ["Drive"]})";
        std::ofstream(dir_ / "scenes" / "Drive.json") << kScene;
        engine_ = std::make_unique<Engine>(dir_.string());
        std::string e;
        ASSERT_TRUE(engine_->scenes().read_build_order(&e)) << e;
        engine_->add(std::make_unique<Prefs>());
        engine_->add(std::make_unique<Physics>(*engine_));
        ASSERT_TRUE(engine_->scenes().load_now("Drive", &e)) << e;
        frame();
    }
    // The engine goes first, while the folder it was built on still exists.
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(dir_);
        Gameconstant::selectedlevel = saved_level_;
    }
    // Every frame lasts exactly one fixed step, so a loop of frames is also a count of physics
    // steps.
    void frame() { engine_->frame(Time::kFixedStep); }
    // The key stays down after the call until release is called for it, which lets tests overlap
    // several keys.
    void press(const char* key) {
        Input::of(*engine_).key_down(key);
        frame();
    }
    void release(const char* key) {
        Input::of(*engine_).key_up(key);
        frame();
    }
    CarController& car() {
        return *engine_->world().find_path("/Car")->get_component<CarController>();
    }
    /// gas, forward gear, brakes
    std::vector<bool> pedals() {
        return {car().apply_gas, car().isForwardGear, car().apply_brakes};
    }

    std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;
    int saved_level_ = 1;
};

TEST_F(KeyboardPedalsTest, EachKeyPressesAndReleasesItsPedal) {
    struct Case {
        const char* key;
        std::vector<bool> held, released;  // gas, forward gear, brakes
    };
    // W and Up select the forward gear, S and Down the reverse one, and the gear stays as chosen
    // after the key is let go. Space touches only the brake.
    const Case cases[] = {
        {"w", {true, true, false}, {false, true, false}},
        {"up", {true, true, false}, {false, true, false}},
        {"s", {true, false, false}, {false, false, false}},
        {"down", {true, false, false}, {false, false, false}},
        {"space", {false, true, true}, {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The rows share one car. Without this reset the reverse gear left by "down" would break
        // the "space" row, which expects the forward gear.
        car().apply_gas = false;
        car().apply_brakes = false;
        car().isForwardGear = true;
        press(c.key);
        EXPECT_EQ(pedals(), c.held);
        release(c.key);
        EXPECT_EQ(pedals(), c.released);
    }
}

TEST_F(KeyboardPedalsTest, GasDrivesTheCarForward) {
    const float z0 = engine_->world().find_path("/Car")->transform().position().z;
    press("w");
    for (int i = 0; i < 100; ++i)
        frame();
    // The distance is taken from where the car stood after the first frame, and 101 frames of gas
    // must carry it more than 3 units along +z.
    EXPECT_GT(engine_->world().find_path("/Car")->transform().position().z, z0 + 3);
}

// The two keys act as one pedal: it is let go when the last of them comes up, not the first.
TEST_F(KeyboardPedalsTest, BothGasKeysMustBeReleasedToLetGo) {
    press("w");
    press("up");
    release("w");
    EXPECT_TRUE(car().apply_gas) << "Up still holds the accelerator";
    release("up");
    EXPECT_FALSE(car().apply_gas);
}

TEST_F(KeyboardPedalsTest, AHeldKeyPressesOnceNotEveryFrame) {
    press("w");
    press("space");  // the brake takes the gas away while W stays held
    EXPECT_FALSE(car().apply_gas);
    frame();
    frame();
    EXPECT_FALSE(car().apply_gas) << "holding W must not press the accelerator again";
    // W has been down all along, so letting the brake go is no change for the accelerator and must
    // not bring the gas back.
    release("space");
    EXPECT_FALSE(car().apply_brakes);
    EXPECT_FALSE(car().apply_gas);
}

TEST_F(KeyboardPedalsTest, KeysDoNothingWhileTheOnScreenPedalsAreHidden) {
    GameObject* shown = engine_->world().find_path("/Pedals");
    // Set directly on the car, not by a key. If the hidden pedals still listened to Space, its
    // release below would clear this brake.
    car().apply_brakes = true;  // held by a task that took the controls away
    shown->set_active(false);
    press("w");
    press("space");
    release("space");
    EXPECT_EQ(pedals(), (std::vector<bool>{false, true, true})) << "the brake stays on";
    release("w");
    shown->set_active(true);
    frame();
    EXPECT_EQ(pedals(), (std::vector<bool>{false, true, true}))
        << "keys let go while hidden press nothing when the pedals come back";
    // The opposite case: the key goes down while the pedals are visible and comes up while they
    // are hidden. The gas stays on until they return, and the first frame after that compares the
    // keys again and lets go.
    press("w");
    EXPECT_TRUE(car().apply_gas);
    shown->set_active(false);
    release("w");
    EXPECT_TRUE(car().apply_gas);
    shown->set_active(true);
    frame();
    EXPECT_FALSE(car().apply_gas) << "a key released while hidden lets go when they come back";
}

}  // namespace
}  // namespace bw::test
