// The render module's scene components, headless: what scene files make of them and what
// code can do with them, without a GL context.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_assets.h"
#include "platform/render/render_types.h"
#include "tests/platform/core/core_fixture.h"

namespace bw::test {
namespace {

// Builds small scenes as JSON text, loads them through the engine and checks the live components
// that result. Each fixture test goes through load(), whose returned string is the load error, and
// then reaches objects by path with at(). A later load replaces the scene, so component pointers
// have to be fetched again after it. Behaviour that depends on time is driven by frames(), which
// steps the engine by a fixed amount, so no test waits on a real clock. The OBJ parser is also
// tested alone, without an engine.
class RenderScene : public EngineTest {
protected:
    // The base set-up comes first because the rest uses its directory and engine. The render types
    // are registered here, before any scene names one. A fatal failure in SetUp makes gtest skip
    // the test body, so no test runs without the picture.
    void SetUp() override {
        EngineTest::SetUp();
        register_render_types();
        // A 2 x 1 picture: red, then green.
        Picture p;
        p.width = 2;
        p.height = 1;
        // Four bytes a pixel, red, green, blue, alpha: 2 x 1 x 4 = 8 values.
        p.pixels = {255, 0, 0, 255, 0, 255, 0, 255};
        std::filesystem::create_directories(dir_ / "textures");
        std::string error;
        ASSERT_TRUE(write_png((dir_ / "textures/rg.png").string(), p, &error)) << error;
    }
    /// Loads a scene of `objects` (the JSON list); the load error, empty on success.
    std::string load(const std::string& objects) {
        // Every call overwrites the same scene file, so a test can load many variants in a loop.
        write("scenes/A.json", R"({"objects": )" + objects + "}");
        std::string e;
        engine().scenes().load_now("A", &e);
        return e;
    }
    GameObject& at(const std::string& path) {
        GameObject* o = engine().world().find_path(path);
        // An EXPECT, since ASSERT returns without a value and this function must return a
        // reference. The path has to name an object the world holds.
        EXPECT_TRUE(o) << path;
        return *o;
    }
};

TEST_F(RenderScene, MeshFilterTakesEveryShapeNameAndGivesItsPointsToColliders) {
    struct Case {
        const char* name;
        Primitive shape;
    };
    const Case cases[] = {{"cube", Primitive::Cube},
                          {"sphere", Primitive::Sphere},
                          {"cylinder", Primitive::Cylinder},
                          {"capsule", Primitive::Capsule},
                          {"plane", Primitive::Plane}};
    for (const Case& c : cases) {
        // For "cube" the pieces join into one object M whose MeshFilter has "mesh": "cube".
        ASSERT_EQ(
            load(std::string(R"([{"name": "M", "components": [{"type": "MeshFilter", "mesh": ")") +
                 c.name + R"("}]}])"),
            "")
            << c.name;
        auto* f = at("/M").get_component<MeshFilter>();
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->mesh.primitive) << c.name;
        EXPECT_EQ(*f->mesh.primitive, c.shape);
        // Read through the MeshSource base, the view a collider has, so the points must be
        // reachable without knowing about MeshFilter.
        const MeshSource& source = *f;
        EXPECT_EQ(source.mesh_points().size(), make_primitive(c.shape).positions.size()) << c.name;
    }
}

TEST_F(RenderScene, MeshAssetsLoadFromObjFilesAndRunTimeMeshesReplaceThem) {
    // Each face corner is a position/uv pair counted from 1, so 3/3 joins the point (0, 1, 0) to
    // the uv (0, 1).
    write("meshes/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n");
    ASSERT_EQ(load(R"([{"name": "M", "components": [
        {"type": "MeshFilter", "mesh": {"asset": "meshes/tri"}}]}])"),
              "");
    auto* f = at("/M").get_component<MeshFilter>();
    ASSERT_TRUE(f->mesh_data());
    EXPECT_EQ(f->mesh_points().size(), 3u);
    EXPECT_EQ(f->mesh.asset, "meshes/tri");
    // Asserted before uvs[2] is read, so a short list fails the test instead of being indexed past
    // its end.
    ASSERT_EQ(f->mesh_data()->uvs.size(), 3u);
    EXPECT_EQ(f->mesh_data()->uvs[2].y, 0.0f);  // v = 1 is the top row of the picture

    auto made = std::make_shared<MeshData>(make_primitive(Primitive::Cube));
    f->set_mesh(made);
    // Compares pointers: the filter shares the mesh it was given and does not copy it.
    EXPECT_EQ(f->mesh_data(), made);
    // A mesh set at run time has no shape name, even though this one was built from the cube.
    EXPECT_FALSE(f->mesh.primitive);
    // Null is a valid mesh and leaves the filter with no points.
    f->set_mesh(nullptr);
    EXPECT_TRUE(f->mesh_points().empty());
}

TEST_F(RenderScene, BadMeshesAndTexturesAreLoadErrorsNamingFileAndPath) {
    write("meshes/holes.obj", "v 0 0 0\nv 1 0 0\nf 1 2 7\n");
    // The file exists under the right name, so the lookup succeeds and the failure comes from
    // decoding it.
    write("textures/junk.png", "not a picture");
    struct Case {
        const char* component;
        const char* want;  // after "A.json: "
    };
    // Paths in the errors count from 0, so the only component of the only object is
    // /objects/0/components/0. The wanted texts are fragments, matched anywhere in the message.
    const Case cases[] = {
        {R"({"type": "MeshFilter", "mesh": "cuboid"})",
         "/objects/0/components/0/mesh: unknown mesh \"cuboid\""},
        {R"({"type": "MeshFilter", "mesh": 3})",
         "/objects/0/components/0/mesh: expected a mesh name or {\"asset\": PATH}"},
        {R"({"type": "MeshFilter", "mesh": {"asset": "meshes/none"}})",
         "/objects/0/components/0/mesh: mesh \"meshes/none\" not found"},
        {R"({"type": "MeshFilter", "mesh": {"asset": "meshes/holes"}})",
         "holes.obj: line 3: vertex index 7 out of range"},
        {R"({"type": "MeshRenderer", "texture": {"asset": "textures/none"}})",
         "/objects/0/components/0/texture: texture \"textures/none\" not found"},
        {R"({"type": "MeshRenderer", "texture": {"asset": "textures/junk"}})",
         "/objects/0/components/0/texture: image "},
        {R"({"type": "MeshRenderer", "texture": "textures/rg"})",
         "/objects/0/components/0/texture: expected an asset {\"asset\": PATH}"},
        {R"({"type": "MeshRenderer", "textureOffset": [1]})",
         "/objects/0/components/0/textureOffset: expected [x, y]"},
        {R"({"type": "Camera", "fieldOfView": 190})", "fieldOfView 190"},
        {R"({"type": "Camera", "clearFlags": "skybox"})", "clearFlags is"},
        {R"({"type": "Light", "intensity": -1})", "intensity must not be negative"},
        {R"({"type": "ParticleSystem", "lifetime": 0})", "lifetime must be above 0"},
    };
    for (const Case& c : cases) {
        std::string e =
            load(std::string(R"([{"name": "M", "components": [)") + c.component + "]}]");
        // Holds for the bad OBJ file too: its error must name the scene that asked for the mesh as
        // well as the mesh file.
        EXPECT_NE(e.find("A.json"), std::string::npos) << c.component << "\n" << e;
        EXPECT_NE(e.find(c.want), std::string::npos) << c.component << "\n" << e;
        EXPECT_EQ(e.find('\n'), std::string::npos) << e;
        // A failed load must leave nothing behind, so M may not exist even though only one of its
        // fields was wrong.
        EXPECT_EQ(engine().world().find_path("/M"), nullptr) << "half-loaded: " << c.component;
    }
}

TEST_F(RenderScene, RenderersOfOneMaterialNameShareItsColourTextureAndOffset) {
    // The order of the objects matters: A starts before B, so Road is red and B's blue is dropped.
    // Later is inactive and does not start with them, and C names no material.
    ASSERT_EQ(load(R"([
      {"name": "A", "components": [{"type": "MeshRenderer", "material": "Road",
        "color": [1, 0, 0], "texture": {"asset": "textures/rg"}}]},
      {"name": "B", "components": [{"type": "MeshRenderer", "material": "Road",
        "color": [0, 0, 1]}]},
      {"name": "C", "components": [{"type": "MeshRenderer", "color": [0, 1, 0]}]},
      {"name": "Later", "active": false, "components": [
        {"type": "MeshRenderer", "material": "Road"}]}])"),
              "");
    auto* a = at("/A").get_component<MeshRenderer>();
    auto* b = at("/B").get_component<MeshRenderer>();
    auto* c = at("/C").get_component<MeshRenderer>();
    // The first renderer to start made the material; the second took it as it was.
    EXPECT_EQ(b->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(b->texture().path, "textures/rg");
    ASSERT_TRUE(b->texture().image);
    EXPECT_EQ(b->texture().image->width, 2);

    // Set through one renderer and read through the other, which works only if both refer to the
    // same material.
    b->set_texture_offset({0.25f, 0.5f});
    EXPECT_EQ(a->texture_offset(), (Vec2{0.25f, 0.5f}));
    Material* road = Materials::of(engine()).find("Road");
    ASSERT_TRUE(road);
    // Changes the material directly, without going through a renderer, and A must show it at once.
    road->color = {0, 0, 0, 1};
    EXPECT_EQ(a->color(), (Color{0, 0, 0, 1}));
    EXPECT_EQ(&a->material(), road);
    EXPECT_EQ(c->color(), (Color{0, 1, 0, 1}));  // its own material

    // An object shown later joins the material as it is by then.
    at("/Later").set_active(true);
    EXPECT_EQ(&at("/Later").get_component<MeshRenderer>()->material(), road);

    // Leaving the material keeps its values but no longer shares them.
    b->set_material_name("");
    b->set_color({1, 1, 1, 1});
    EXPECT_EQ(a->color(), (Color{0, 0, 0, 1}));

    // The material goes with the last renderer that used it.
    engine().scenes().load_now("A", nullptr);
    write("scenes/B.json", R"({"objects": []})");
    std::string e;
    ASSERT_TRUE(engine().scenes().load_now("B", &e)) << e;
    // One frame runs before the lookup, so the material may be dropped during that frame and need
    // not vanish inside the load.
    frames(1);
    EXPECT_EQ(Materials::of(engine()).find("Road"), nullptr);
}

TEST_F(RenderScene, MainCameraIsTheEnabledOneOfHighestDepthOnAnActiveObject) {
    ASSERT_EQ(load(R"([
      {"name": "Low", "components": [{"type": "Camera", "depth": -1}]},
      {"name": "High", "components": [{"type": "Camera", "depth": 5}]},
      {"name": "Off", "components": [{"type": "Camera", "depth": 9, "enabled": false}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Camera", "depth": 10}]},
      {"name": "Tie", "components": [{"type": "Camera", "depth": 5}]}])"),
              "");
    World& w = engine().world();
    // Off (9) is disabled and Hidden (10) is on an inactive object, so neither counts. High and
    // Tie both have 5, and High, listed first, wins.
    EXPECT_EQ(Camera::main(w), at("/High").get_component<Camera>());
    EXPECT_EQ(Camera::main(), Camera::main(w));
    at("/Hidden").set_active(true);
    EXPECT_EQ(Camera::main(w), at("/Hidden").get_component<Camera>());
    at("/Hidden").set_active(false);
    // Disabling the component removes a camera just as deactivating its object does; Tie's 5 then
    // beats Low's -1.
    at("/High").get_component<Camera>()->set_enabled(false);
    EXPECT_EQ(Camera::main(w), at("/Tie").get_component<Camera>());
    at("/Tie").set_active(false);
    EXPECT_EQ(Camera::main(w), at("/Low").get_component<Camera>());
    at("/Low").set_active(false);
    // With no usable camera left the result is null, so callers must check it.
    EXPECT_EQ(Camera::main(w), nullptr);
}

TEST_F(RenderScene, ViewportPointsMapToTheWorldThroughTheCameraPose) {
    ASSERT_EQ(load(R"([{"name": "Cam", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "components": [{"type": "Camera", "fieldOfView": 90}]}])"),
              "");
    // The aspect comes from the screen size, so this has to precede the conversions: 200 / 100
    // doubles the half width.
    engine().set_screen_size(200, 100);  // aspect 2
    auto* cam = at("/Cam").get_component<Camera>();
    // Looking along +X (turned 90 degrees right): forward +X, right -Z, up +Y.
    struct Case {
        // x and y run from 0 to 1 starting at the bottom left; z is the distance ahead of the
        // camera in metres.
        Vec3 viewport;
        Vec3 world;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 10}, {11, 2, 3}},        // centre, 10 m ahead
        {{1.0f, 0.5f, 10}, {11, 2, 3 - 20}},   // right edge: half width = 10 * tan 45 * 2
        {{0.5f, 1.0f, 10}, {11, 12, 3}},       // top edge
        {{0.0f, 0.0f, 1}, {2, 2 - 1, 3 + 2}},  // bottom-left, 1 m ahead
    };
    for (const Case& c : cases) {
        Vec3 got = cam->viewport_point_to_world(c.viewport);
        EXPECT_LT(distance(got, c.world), 1e-4f) << got.x << " " << got.y << " " << got.z << " for "
                                                 << c.viewport.x << " " << c.viewport.y;
        // The inverse must return the starting point, including its depth in z.
        Vec3 back = cam->world_to_viewport_point(got);
        EXPECT_LT(distance(back, c.viewport), 1e-4f);
    }
    cam->orthographic = true;
    cam->orthographicSize = 4;
    // The size is half the height, so the half width is 4 * 2 = 8 whatever the distance. The top
    // right corner 5 m ahead is x = 1 + 5, y = 2 + 4, z = 3 - 8.
    EXPECT_LT(distance(cam->viewport_point_to_world({1, 1, 5}), {6, 6, 3 - 8}), 1e-4f);
}

TEST_F(RenderScene, ParticlesEmitAtTheirRateInGameTimeOnlyWhileTheObjectIsActive) {
    ASSERT_EQ(load(R"([{"name": "Smoke", "position": [0, 1, 0], "components": [
        {"type": "ParticleSystem", "rate": 10, "lifetime": 2, "speed": 3, "spread": 0}]}])"),
              "");
    auto* ps = at("/Smoke").get_component<ParticleSystem>();
    frames(60, 1.0f / 60);  // one second
    // 10 a second for one second; the slack of 1 allows for rounding at the last frame.
    EXPECT_NEAR(ps->particle_count(), 10, 1);
    // Straight up at 3 m/s; the first one left after a tenth of a second (one per 1/rate).
    float top = 0;
    for (const Particle& p : ps->particles())
        top = std::max(top, p.position.y);
    // Born at 0.1 s, the first particle has risen for 0.9 s: 1 + 2.7 = 3.7. The tolerance is just
    // over one frame of travel, 3 / 60 = 0.05.
    EXPECT_NEAR(top, 1 + 3 * 0.9f, 0.06f);
    // Three seconds have now passed and about 30 particles were emitted, but those older than 2 s
    // are gone, leaving 10 * 2 = 20.
    frames(120, 1.0f / 60);  // steady state: rate x lifetime
    EXPECT_NEAR(ps->particle_count(), 20, 1);

    engine().time().set_time_scale(0);
    int before = ps->particle_count();
    frames(60, 1.0f / 60);
    // Particles do not age either, or the count would fall.
    EXPECT_EQ(ps->particle_count(), before);  // no game time, no emission
    engine().time().set_time_scale(1);

    at("/Smoke").set_active(false);
    // Checked before any frame runs: deactivating the object clears its particles at once.
    EXPECT_EQ(ps->particle_count(), 0);
    frames(60, 1.0f / 60);
    EXPECT_EQ(ps->particle_count(), 0);
    at("/Smoke").set_active(true);
    frames(30, 1.0f / 60);
    // Emission starts afresh from none: half a second at 10 a second gives 5.
    EXPECT_NEAR(ps->particle_count(), 5, 1);

    ps->stop();
    // Stopping ends emission but lets live particles finish, so the wait of 2.5 s must exceed the
    // 2 s lifetime.
    frames(150, 1.0f / 60);
    EXPECT_EQ(ps->particle_count(), 0);  // all lived out, none new
    ps->maxParticles = 3;
    ps->emit(10);
    // A direct emit works on a stopped system but is capped by maxParticles: 10 asked for, 3 made.
    EXPECT_EQ(ps->particle_count(), 3);
}

TEST_F(RenderScene, TheFirstActiveLightLightsTheScene) {
    ASSERT_EQ(load(R"([
      {"name": "Off", "active": false, "components": [{"type": "Light"}]},
      {"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light", "intensity": 0.5}]},
      {"name": "Moon", "components": [{"type": "Light"}]}])"),
              "");
    Light* l = Light::first(engine().world());
    // Off comes first in the file but is inactive, so the search passes over it; Sun then wins
    // over Moon by order.
    ASSERT_EQ(l, at("/Sun").get_component<Light>());
    // A light shines along its object's forward axis, and 90 degrees about X turns +Z to -Y.
    EXPECT_LT(distance(l->transform().forward(), {0, -1, 0}), 1e-5f);  // shining down
}

TEST(ObjFiles, FacesFanOutAndIndicesMayCountBack) {
    MeshData m;
    std::string e;
    // Negative indices count back from the latest vertex, so with four vertices -4 is the first
    // and -1 the last.
    ASSERT_TRUE(parse_obj("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf -4 -3 -2 -1\n", "quad", &m, &e))
        << e;
    // A fan over four corners makes two triangles, hence 2 * 3 indices.
    EXPECT_EQ(m.indices.size(), 6u);
    EXPECT_EQ(m.normals.size(), 4u);  // computed
    EXPECT_FALSE(parse_obj("v 0 0\n", "short", &m, &e));
    EXPECT_EQ(e, "mesh short: line 1: expected v x y z");
    // Vertices alone are not a mesh, even when each line parses.
    EXPECT_FALSE(parse_obj("v 0 0 0\n", "empty", &m, &e));
    EXPECT_EQ(e, "mesh empty: no faces");
    // A corner that starts with a valid number but has trailing characters is refused whole. The
    // raw byte is written as an escape, which keeps the message printable.
    EXPECT_FALSE(parse_obj("v 0 0 0\nf 1 1 1x\xff\n", "bytes", &m, &e));
    EXPECT_EQ(e, "mesh bytes: line 2: bad face corner \"1x\\xff\"");
}

}  // namespace
}  // namespace bw::test
