/*
 * Checks that the follow components work when they come from scene data instead of code. A scene
 * text is written to a file and loaded by name; the tests then look objects up by path and check
 * resolved references, field values and the poses reached after some frames. Further tests use the
 * fields through their type information, by name, and check the error text that a bad field gives.
 */
#include <gtest/gtest.h>

#include "tests/platform/follow/follow_fixture.h"

namespace bw::test {
namespace {

using FollowScenes = FollowTest;

// References are paths from the scene root. The car's yaw of 90 turns the local offset of Aim, (0,
// 1, 2), into the world position (2, 1, 10).
constexpr const char* kScene = R"({"objects": [
  {"name": "Car", "position": [0, 0, 10], "rotation": [0, 90, 0],
   "children": [{"name": "Aim", "position": [0, 1, 2]}]},
  {"name": "Main Camera", "components": [
     {"type": "SmoothFollow", "target": {"ref": "/Car"}, "distance": 6, "height": 2,
      "heightDamping": 3, "rotationDamping": 4},
     {"type": "VehicleCamera", "target": {"ref": "/Car"}, "fixedTarget": {"ref": "/Car/Aim"},
      "orbitDistance": 7}]},
  {"name": "Path", "children": [
     {"name": "A", "position": [0, 0, 5]}, {"name": "B", "position": [5, 0, 5]}]},
  {"name": "Crane", "components": [
     {"type": "PathMover", "waypoints": [{"ref": "/Path/A"}, {"ref": "/Path/B"}], "speed": 5,
      "currentWaypoint": 0}]},
  {"name": "Worker", "position": [0, 1, 0], "components": [
     {"type": "NavAgent", "speed": 4, "destination": [3, 0, 4], "stoppingDistance": 0}]}
]})";

TEST_F(FollowScenes, ComponentsFromASceneFileResolveTheirReferencesAndBehaveAsInCode) {
    write("scenes/A.json", kScene);
    std::string e;
    ASSERT_TRUE(engine().scenes().load_now("A", &e)) << e;
    World& w = engine().world();
    GameObject* cam = w.find_path("/Main Camera");
    ASSERT_TRUE(cam);
    auto* smooth = cam->get_component<SmoothFollow>();
    auto* vehicle = cam->get_component<VehicleCamera>();
    ASSERT_TRUE(smooth && vehicle);
    // A reference names an object in the file, but the field holds that object's transform, the
    // same one the world gives out.
    EXPECT_EQ(smooth->target.get(), &w.find_path("/Car")->transform());
    EXPECT_EQ(smooth->distance, 6);
    EXPECT_EQ(smooth->rotationDamping, 4);
    EXPECT_EQ(vehicle->fixedTarget.get(), &w.find_path("/Car/Aim")->transform());
    auto* mover = w.find_path("/Crane")->get_component<PathMover>();
    ASSERT_EQ(mover->waypoints.size(), 2u);
    EXPECT_EQ(mover->waypoints[1].get(), &w.find_path("/Path/B")->transform());
    auto* agent = w.find_path("/Worker")->get_component<NavAgent>();
    // The destination can be unset, so this checks that the file gave one before the walk is
    // tested.
    ASSERT_TRUE(agent->destination);

    // The game picks one camera behaviour: here the smooth follow.
    vehicle->set_enabled(false);
    // 6 s is ample for all three: the crane needs 2 s for its 10 m, the worker 1.25 s for its 5 m,
    // and the camera gets time to settle.
    frames(60, 0.1f);
    // The car faces +X from (0, 0, 10), so distance 6 and height 2 from the file put the camera at
    // (-6, 2, 10).
    EXPECT_TRUE(near(cam->transform().position(), {-6, 2, 10}));
    EXPECT_EQ(mover->currentWaypoint, 1);
    EXPECT_TRUE(near(mover->transform().position(), {5, 0, 5}, 1e-4f));
    // The file asks for y 0, but the worker keeps its starting height of 1 because it walks on the
    // ground plane.
    EXPECT_TRUE(near(agent->transform().position(), {3, 1, 4}, 1e-4f));
    EXPECT_TRUE(agent->has_arrived());

    smooth->set_enabled(false);
    vehicle->set_enabled(true);
    frames(60, 0.1f);
    // The file sets only the orbit distance of 7 for this behaviour; the height of 2 is its
    // default.
    EXPECT_TRUE(near(cam->transform().position(), {-7, 2, 10}));
    EXPECT_LT(degrees_off(cam->transform(), {2, 1, 10}), 0.05f);
}

TEST_F(FollowScenes, FieldsReadAndWriteByNameAsTheScenarioRunnerUsesThem) {
    write("scenes/A.json", kScene);
    ASSERT_TRUE(engine().scenes().load_now("A"));
    Component* agent = engine().world().find_path("/Worker")->get_component("NavAgent");
    ASSERT_TRUE(agent);
    const TypeInfo& info = agent->type_info();
    // Field access takes this pointer, not the component pointer, so it has to come from the same
    // type information as the field.
    void* root = info.root_of(agent);
    ReadContext ctx;
    // Read goes from a value into the component, and write goes from the component out to a value.
    ASSERT_TRUE(info.field("destination")->read(root, Value(Value::Array{1, 0, 2}), ctx));
    Value written = info.field("destination")->write(root);
    ASSERT_TRUE(written.is_array());
    EXPECT_EQ(written.as_array()[2].as_number(), 2);
    ASSERT_TRUE(info.field("destination")->read(root, Value(), ctx));
    EXPECT_TRUE(info.field("destination")->write(root).is_null()) << "null clears it";

    Component* mover = engine().world().find_path("/Crane")->get_component("PathMover");
    void* mroot = mover->type_info().root_of(mover);
    ASSERT_TRUE(mover->type_info().field("currentWaypoint")->read(mroot, Value(1), ctx));
    EXPECT_EQ(static_cast<PathMover*>(mover)->currentWaypoint, 1);
    // The same context went through all the reads above, so this one check covers them together.
    EXPECT_TRUE(ctx.ok());
}

// A component's JSON, to be put into a small scene, and the part of the error text it must lead
// to.
struct BrokenCase {
    const char* what;
    const char* component;
    const char* error;
};

// Index 1 is "Thing", the second object in the scene, and 0 is its only component. In the first
// case /Path/A exists, so the error must name waypoint 1 and not the whole list.
const BrokenCase kBroken[] = {
    {"missing waypoint",
     R"({"type": "PathMover", "waypoints": [{"ref": "/Path/A"}, {"ref": "/Path/Z"}]})",
     "/objects/1/components/0/waypoints/1: reference \"/Path/Z\""},
    {"waypoints not a list", R"({"type": "PathMover", "waypoints": {"ref": "/Path/A"}})",
     "/objects/1/components/0/waypoints: expected a list"},
    {"destination of two numbers", R"({"type": "NavAgent", "destination": [1, 2]})",
     "/objects/1/components/0/destination: expected [x, y, z]"},
    {"target not a reference", R"({"type": "SmoothFollow", "target": "Car"})",
     "/objects/1/components/0/target: expected a reference"},
    {"distance as text", R"({"type": "VehicleCamera", "orbitDistance": "far"})",
     "/objects/1/components/0/orbitDistance: expected a number"},
};

TEST_F(FollowScenes, BadFieldsGiveOneLineErrorsNamingWhereTheyAre) {
    for (const BrokenCase& c : kBroken) {
        // Each case overwrites the same file, so a load has to read the new text for its own error
        // to appear.
        write("scenes/B.json",
              std::string(R"({"objects": [{"name": "Path", "children": [{"name": "A"}]},
            {"name": "Thing", "components": [)") +
                  c.component + "]}]}");
        std::string error;
        EXPECT_FALSE(engine().scenes().load_now("B", &error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << "\n  got: " << error;
        EXPECT_NE(error.find("B.json"), std::string::npos) << c.what;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
}

}  // namespace
}  // namespace bw::test
