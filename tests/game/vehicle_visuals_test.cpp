/*
 * Loads scenes written as JSON text and checks how code drives a vehicle's look: the scrolling
 * track, the turning tyres, the skin, the shown body and engineer, and the camera kept clear of
 * walls. SetUp registers the physics, render and game types first, since the scenes name
 * components of all three; each test then writes a scene, loads it and steps frames. The wheel
 * tests set rpm by hand and steer the time scale so that physics does not replace their values.
 */
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_types.h"
#include "progress/game_manager.h"
#include "tests/platform/core/core_fixture.h"
#include "vehicles/camera_clipper.h"
#include "vehicles/tyre_motion.h"
#include "vehicles/vehicle_skin.h"

namespace bw::test {
namespace {

// A four-wheeled machine tagged Maincar with a track and tyres; the time scale is 0 so that
// no physics step overwrites the wheel speeds the tests set.
const char* kMachine = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "GameDataHandler"}]},
  {"name": "NAME", "tag": "Maincar", "components": [
     {"type": "Rigidbody", "mass": 1000}, {"type": "BoxCollider", "size": [2, 0.5, 4]},
     {"type": "CarController", "wheels": {"ref": "./Wheels"}},
     {"type": "streamRollerTyresMovement", "wheels": {"ref": "./Wheels"}, "tyre": {"ref": "./Tyres"}}],
   "children": [
     {"name": "Wheels", "children": [
       {"name": "W0", "components": [{"type": "WheelCollider"}]},
       {"name": "W1", "components": [{"type": "WheelCollider"}]},
       {"name": "W2", "components": [{"type": "WheelCollider"}]},
       {"name": "W3", "components": [{"type": "WheelCollider"}]}]},
     {"name": "Tyres", "children": [{"name": "T0"}, {"name": "T1"}, {"name": "T2"}, {"name": "T3"}]},
     {"name": "Track", "components": [{"type": "MeshFilter", "mesh": "cube"},
        {"type": "MeshRenderer", "material": "Track"}, {"type": "ChangeChainTexture"}]}]}]})";

class VehicleVisuals : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        register_physics_types();
        register_render_types();
        register_game_types();
    }
    // Puts the machine's name in place of the upper-case NAME before the scene is written. The
    // name is more than a label, since the tyre speed depends on it.
    void load_machine(const std::string& name) {
        std::string text = kMachine;
        text.replace(text.find("NAME"), 4, name);
        write("scenes/A.json", text);
        std::string e;
        ASSERT_TRUE(engine().scenes().load_now("A", &e)) << e;
        // Set after the load but before the first frame, so that frame already runs with game time
        // standing still.
        engine().time().set_time_scale(0);
        frames(1);
    }
    // The lookup is not checked, so the machine must be loaded and i must be 0 to 3.
    WheelCollider& wheel(const std::string& machine, int i) {
        return *engine()
                    .world()
                    .find_path("/" + machine + "/Wheels/W" + std::to_string(i))
                    ->get_component<WheelCollider>();
    }
    GameObject& at(const std::string& path) { return *engine().world().find_path(path); }
};

TEST_F(VehicleVisuals, TrackScrollsOnlyWhileTheFirstWheelTurnsFasterThanPointTwoRpm) {
    load_machine("Digger");
    auto offset = [&] {
        return at("/Digger/Track").get_component<MeshRenderer>()->texture_offset();
    };
    // The limit itself does not count as turning: exactly 0.2 leaves the track still, and so does
    // the same speed backwards.
    for (float rpm : {0.2f, -0.2f, 0.1f}) {
        wheel("Digger", 0).rpm = rpm;
        frames(3);
        EXPECT_EQ(offset(), (Vec2{0, 0})) << rpm;
    }
    // The offset is a product with game time, which has stood still so far. One frame at normal
    // scale makes the time non-zero, so that a scrolled track can be told from a still one.
    engine().time().set_time_scale(1);
    frames(1);
    engine().time().set_time_scale(0);
    // Written after the scale is back at 0, so no physics step replaces the 5 before the track
    // reads it.
    wheel("Digger", 0).rpm = 5;
    frames(1);
    EXPECT_NE(offset().y, 0.0f);
    // The offset is computed from the total time, not added up frame by frame: at a time of 0.02
    // and 5 rpm it would be 0.1. The frozen clock gives the check the same time that the frame
    // used.
    EXPECT_FLOAT_EQ(offset().y, static_cast<float>(engine().time().time()) * 5);
}

TEST_F(VehicleVisuals, DumperTyresTurnTenSixthsFasterThanOtherMachines) {
    for (const char* name : {"Dumper", "Loader"}) {
        load_machine(name);
        engine().time().set_time_scale(1);
        std::string n = name;
        // Steady wheel speeds, set after each physics step.
        float before = at("/" + n + "/Tyres/T3").transform().local_euler_angles().x;
        wheel(n, 3).rpm = 10;
        // Game time must still move for the tyres to turn, but a frame of 0.1 at this scale adds
        // only 0.00001.
        engine().time().set_time_scale(0.0001f);
        engine().frame(0.1f);
        float turned = at("/" + n + "/Tyres/T3").transform().local_euler_angles().x - before;
        float k = n == "Dumper" ? 10.0f : 6.0f;
        EXPECT_NEAR(turned, 10 * k * 0.1f * 0.0001f, 1e-3) << name;
    }
}

TEST_F(VehicleVisuals, SkinComesFromTheChosenVehicle) {
    write("scenes/B.json", R"({"objects": [
      {"name": "GameManager", "components": [{"type": "GameManager", "bikeSelected": 1}, {"type": "GameDataHandler"}]},
      {"name": "Body", "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer", "material": "CarBody"}]},
      {"name": "Skin", "active": false, "components": [{"type": "CarSkinController", "carMaterial": "CarBody"}]}]})");
    std::string e;
    ASSERT_TRUE(engine().scenes().load_now("B", &e)) << e;
    frames(1);
    auto* skin = at("/Skin").get_component<CarSkinController>();
    // Skin is inactive in the scene, so its textures can be filled in before the controller starts
    // and picks one.
    skin->carTextures = {TextureAsset{"textures/red", nullptr},
                         TextureAsset{"textures/blue", nullptr}};
    at("/Skin").set_active(true);
    frames(1);
    // bikeSelected is 1, which picks the second texture. The result is read from the shared
    // material, found by the name given in carMaterial.
    EXPECT_EQ(Materials::of(engine()).find("CarBody")->texture.path, "textures/blue");
}

TEST_F(VehicleVisuals, TheChosenVehicleAndEngineerShowAndAChoiceWithoutOneShowsTheFirst) {
    write("scenes/C.json", R"({"objects": [
      {"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "GameDataHandler"}]},
      {"name": "Car", "tag": "Maincar", "position": [10, 0, 5], "rotation": [0, 90, 0],
       "components": [{"type": "VehicleBodyChoice", "bodies": [{"ref": "./B0"}, {"ref": "./B1"}, {"ref": "./B2"}]}],
       "children": [{"name": "B0"}, {"name": "B1"}, {"name": "B2"}]},
      {"name": "Engineer", "components": [{"type": "ChosenEngineer", "offset": [-3, 0, 0],
         "figures": [{"ref": "./F0"}, {"ref": "./F1"}, {"ref": "./F2"}]}],
       "children": [{"name": "F0"}, {"name": "F1"}, {"name": "F2"}]}]})");
    std::string e;
    // This first load brings up the GameManager whose fields the loop writes; the loads in the
    // loop show the choices.
    ASSERT_TRUE(engine().scenes().load_now("C", &e)) << e;
    struct Case {
        int choice;
        int shown;
    };
    // 3 and -1 lie on either side of the valid range 0 to 2, and both fall back to 0. The valid 1
    // after them shows that the fallback does not stick.
    for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{3, 0}, Case{-1, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.choice);
        // The game manager survives the load, with the menu's choices.
        GameManager::Instance()->bikeSelected = c.choice;
        GameManager::Instance()->selectedRoot = c.choice;
        // The choice is applied as the scene starts, so the scene is loaded again after the fields
        // are set.
        ASSERT_TRUE(engine().scenes().load_now("C", &e)) << e;
        frames(1);
        for (int i = 0; i < 3; ++i) {
            const std::string k = std::to_string(i);
            EXPECT_EQ(at("/Car/B" + k).active_self(), i == c.shown) << "body " << i;
            EXPECT_EQ(at("/Engineer/F" + k).active_self(), i == c.shown) << "figure " << i;
        }
        // Beside the car: 3 m to its left, the car facing +X, so at z + 3 (no ground: y kept).
        Vec3 p = at("/Engineer").transform().position();
        EXPECT_NEAR(p.x, 10, 1e-3);
        EXPECT_NEAR(p.z, 8, 1e-3);
        // The engineer also takes over the car's heading, not just a place beside it.
        EXPECT_NEAR(at("/Engineer").transform().euler_angles().y, 90, 1e-2);
    }
}

TEST_F(VehicleVisuals, ClipperStepsTheCameraForwardUntilItsNearPlaneIsClear) {
    // The wall is 0.2 thick and centred at z -2.85, so it spans -2.95 to -2.75, between the pivot
    // and anything further behind it.
    write("scenes/C.json", R"({"objects": [
      {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera", "nearClipPlane": 0.3}]},
      {"name": "Wall", "position": [0, 1, -2.85], "components": [{"type": "BoxCollider", "size": [10, 10, 0.2]}]},
      {"name": "Pivot", "position": [0, 1, 0], "components": [{"type": "CameraClipper"}]}]})");
    std::string e;
    ASSERT_TRUE(engine().scenes().load_now("C", &e)) << e;
    frames(2);
    Vec3 cam = at("/MainCamera").transform().position();
    // -2.75 is the wall's face on the pivot's side, so a greater z means the camera has come out
    // in front of it.
    EXPECT_GT(cam.z, -2.75f) << "past the wall, in near-clip steps, within one frame";
    // The scene gives the camera no position, so a z below 0 also shows that the clipper placed it
    // behind the pivot.
    EXPECT_LT(cam.z, 0.0f) << "but still behind the pivot";
}

}  // namespace
}  // namespace bw::test
