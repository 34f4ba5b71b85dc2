#include "platform/render/renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/render/gl_fixture.h"

namespace bw::test {
namespace {

const Color kClear{0.2f, 0.4f, 0.6f, 1.0f};
const Rgb kClearRgb{51, 102, 153};

// A camera at the origin looking along +Z, clearing to kClear.
SceneFrame scene() {
    SceneFrame f;
    f.camera.clear_color = kClear;
    f.camera.fov_y = 60;
    f.camera.near_plane = 0.1f;
    f.camera.far_plane = 100;
    f.light.direction = {0, 0, 1};  // from behind the camera onto the faces it sees
    f.light.shadows = false;
    f.ambient.sky = f.ambient.ground = Color{0.1f, 0.1f, 0.1f, 1};
    return f;
}

DrawItem item(MeshId mesh, Vec3 pos, Color color, Vec3 size = Vec3::one()) {
    DrawItem it;
    it.mesh = mesh;
    it.model = Mat4::trs(pos, Quat::identity(), size);
    it.color = color;
    return it;
}

void draw(Renderer& r, const SceneFrame& f) {
    r.begin_frame();
    r.draw_scene(f);
}

// A white ground plane seen from `back` metres behind and above it, lit straight from above
// with full-strength shadows: ground in a shadow shows the ambient 26, open ground 255.
SceneFrame shadow_scene(Renderer& r, float back) {
    SceneFrame f = scene();
    f.camera.position = {0, back, -back};
    f.camera.rotation = Quat::look_rotation(normalize(Vec3{0, -back, back}));
    f.light.direction = {0, -1, 0};
    f.light.shadows = true;
    f.light.shadow_strength = 1.0f;
    f.items.push_back(item(r.primitive(Primitive::Plane), {}, {1, 1, 1, 1}));
    return f;
}

// The pixel of `im` that shows the world point `p` through the camera of `f`.
Rgb pixel_at(const Picture& im, const SceneFrame& f, Vec3 p) {
    const float w = static_cast<float>(im.width), h = static_cast<float>(im.height);
    const Mat4 vp = f.camera.projection_matrix(w / h) * f.camera.view_matrix();
    Vec4 c = vp.transform({p.x, p.y, p.z, 1});
    return rgb(im, static_cast<int>((c.x / c.w * 0.5f + 0.5f) * w),
               static_cast<int>((0.5f - c.y / c.w * 0.5f) * h));
}

using RendererTest = GlTest;

TEST_F(RendererTest, LitRedCubeInFrontOfTheCameraShowsRedOnTheClearColour) {
    SceneFrame f = scene();
    f.items.push_back(item(renderer().primitive(Primitive::Cube), {0, 0, 3}, {1, 0, 0, 1}));
    draw(renderer(), f);
    Picture im = grab();
    ASSERT_EQ(im.width, kWidth);
    ASSERT_EQ(im.height, kHeight);
    Rgb centre = rgb(im, kWidth / 2, kHeight / 2);
    // Ambient 0.1 plus a head-on light of 1: full red, no green or blue.
    EXPECT_TRUE(near_rgb(centre, {255, 0, 0}));
    EXPECT_TRUE(near_rgb(rgb(im, 2, 2), kClearRgb, 1));
    EXPECT_TRUE(near_rgb(rgb(im, kWidth - 3, kHeight - 3), kClearRgb, 1));
}

TEST_F(RendererTest, FacesTurnedFromTheLightGetOnlyAmbient) {
    SceneFrame f = scene();
    f.light.direction = {0, 0, -1};  // towards the camera: the visible face is in the dark
    f.ambient.sky = f.ambient.ground = Color{0.5f, 0.5f, 0.5f, 1};
    f.items.push_back(item(renderer().primitive(Primitive::Cube), {0, 0, 3}, {1, 0, 0, 1}));
    draw(renderer(), f);
    EXPECT_TRUE(near_rgb(rgb(grab(), kWidth / 2, kHeight / 2), {128, 0, 0}));
}

TEST_F(RendererTest, EveryPrimitiveIsVisibleFromTheFrontAndCulledFromNowhere) {
    for (Primitive p :
         {Primitive::Cube, Primitive::Sphere, Primitive::Cylinder, Primitive::Capsule}) {
        SceneFrame f = scene();
        f.items.push_back(item(renderer().primitive(p), {0, 0, 4}, {0, 1, 0, 1}));
        draw(renderer(), f);
        Rgb c = rgb(grab(), kWidth / 2, kHeight / 2);
        EXPECT_GT(c.g, 200) << primitive_name(p);
        EXPECT_LT(c.r, 5) << primitive_name(p);
    }
    // The plane faces +Y: seen from above it shows, seen from below it is culled.
    for (float height : {3.0f, -3.0f}) {
        SceneFrame f = scene();
        f.camera.position = {0, height, 0};
        f.camera.rotation = Quat::look_rotation({0, -height, 0.001f});
        f.light.direction = {0, -1, 0};
        f.items.push_back(item(renderer().primitive(Primitive::Plane), {}, {0, 1, 0, 1}));
        draw(renderer(), f);
        Rgb c = rgb(grab(), kWidth / 2, kHeight / 2);
        if (height > 0)
            EXPECT_GT(c.g, 200);
        else
            EXPECT_TRUE(near_rgb(c, kClearRgb, 1));
    }
}

TEST_F(RendererTest, ItemsOfOneMeshAndTextureAreOneInstancedCall) {
    SceneFrame f = scene();
    MeshId cube = renderer().primitive(Primitive::Cube);
    MeshId sphere = renderer().primitive(Primitive::Sphere);
    for (int i = 0; i < 100; ++i) {
        f.items.push_back(item(cube, {static_cast<float>(i % 10) - 5, 0, 20}, {1, 0, 0, 1}));
        f.items.push_back(item(sphere, {static_cast<float>(i % 10) - 5, 2, 20}, {0, 1, 0, 1}));
    }
    draw(renderer(), f);
    EXPECT_EQ(renderer().stats().draw_calls, 2);
    EXPECT_EQ(renderer().stats().instances, 200);

    // With shadows each batch is drawn once more into the shadow map.
    f.light.shadows = true;
    draw(renderer(), f);
    EXPECT_EQ(renderer().stats().draw_calls, 4);
}

TEST_F(RendererTest, ItemsOutsideTheViewAreNotDrawn) {
    SceneFrame f = scene();
    MeshId cube = renderer().primitive(Primitive::Cube);
    f.items.push_back(item(cube, {0, 0, -5}, {1, 0, 0, 1}));   // behind the camera
    f.items.push_back(item(cube, {50, 0, 5}, {1, 0, 0, 1}));   // far to the right
    f.items.push_back(item(cube, {0, 0, 500}, {1, 0, 0, 1}));  // past the far plane
    f.items.push_back(item(cube, {0, 0, 5}, {1, 0, 0, 1}));
    // A big item whose centre is out of view but whose side reaches into it.
    f.items.push_back(item(cube, {0, 0, -3}, {0, 1, 0, 1}, {20, 20, 10}));
    draw(renderer(), f);
    EXPECT_EQ(renderer().stats().instances, 2);
}

TEST_F(RendererTest, DistantRoundShapesDrawWithFewerTriangles) {
    std::int64_t triangles[2] = {};
    const float depths[2] = {2.0f, 60.0f};
    for (int i = 0; i < 2; ++i) {
        SceneFrame f = scene();
        f.items.push_back(
            item(renderer().primitive(Primitive::Sphere), {0, 0, depths[i]}, {1, 1, 1, 1}));
        draw(renderer(), f);
        triangles[i] = renderer().stats().triangles;
    }
    EXPECT_EQ(triangles[0],
              static_cast<std::int64_t>(make_primitive(Primitive::Sphere).indices.size() / 3));
    EXPECT_LT(triangles[1] * 4, triangles[0]);
}

TEST_F(RendererTest, CasterOutsideTheViewStillShadowsWhatIsInIt) {
    SceneFrame f = scene();
    f.camera.position = {0, 3, 0};
    f.camera.rotation = Quat::look_rotation({0, -1, 0}, {0, 0, 1});
    f.light.direction = {0, -1, 0};
    f.light.shadows = true;
    f.light.shadow_strength = 1.0f;
    f.items.push_back(item(renderer().primitive(Primitive::Plane), {}, {1, 1, 1, 1}));
    draw(renderer(), f);
    EXPECT_TRUE(near_rgb(rgb(grab(), kWidth / 2, kHeight / 2), {255, 255, 255}, 4));
    f.items.push_back(
        item(renderer().primitive(Primitive::Cube), {0, 8, 0}, {1, 1, 1, 1}, {4, 1, 4}));
    draw(renderer(), f);
    EXPECT_TRUE(near_rgb(rgb(grab(), kWidth / 2, kHeight / 2), {26, 26, 26}, 4));
}

TEST_F(RendererTest, BlendedItemMixesWithWhatIsBehindIt) {
    SceneFrame f = scene();
    DrawItem it = item(renderer().primitive(Primitive::Cube), {0, 0, 3}, {1, 0, 0, 0.5f});
    it.lit = false;
    f.items.push_back(it);
    draw(renderer(), f);
    // Half red over the clear colour.
    EXPECT_TRUE(near_rgb(rgb(grab(), kWidth / 2, kHeight / 2), {153, 51, 77}, 2));
}

TEST_F(RendererTest, SurfaceUnderACubeLitFromAboveIsInShadow) {
    SceneFrame f = shadow_scene(renderer(), 6);
    f.items.push_back(item(renderer().primitive(Primitive::Cube), {0, 1.5f, 0}, {1, 1, 1, 1}));
    draw(renderer(), f);
    Picture im = grab();
    // The cube hides the ground at its own foot from this camera, so look just behind it.
    EXPECT_TRUE(near_rgb(pixel_at(im, f, {0, 0, 0.4f}), {26, 26, 26}, 4));
    EXPECT_TRUE(near_rgb(pixel_at(im, f, {3, 0, 0.4f}), {255, 255, 255}, 4));
}

// Casters draw into the shadow map at their coarsest detail, which lies inside the finer
// surface on screen: a round shape lit from the side must not shadow its own lit half.
TEST_F(RendererTest, CoarseShadowCastersLeaveTheirOwnLitSideUnshadowed) {
    for (Primitive p : {Primitive::Sphere, Primitive::Cylinder, Primitive::Capsule}) {
        SceneFrame f = scene();
        f.light.direction = normalize(Vec3{1, -0.3f, 1});
        f.light.shadow_strength = 1.0f;
        f.items.push_back(item(renderer().primitive(p), {0, 0, 2.5f}, {1, 1, 1, 1}));
        draw(renderer(), f);
        const Picture unshadowed = grab();
        f.light.shadows = true;
        draw(renderer(), f);
        const Picture shadowed = grab();
        EXPECT_EQ(
            renderer().stats().triangles,
            static_cast<std::int64_t>(make_primitive(p).indices.size() / 3 +
                                      make_primitive(p, kPrimitiveDetails - 1).indices.size() / 3))
            << primitive_name(p);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differing += !near_rgb(rgb(shadowed, x, y), rgb(unshadowed, x, y), 6);
        // Along the terminator the soft lookup may darken a thin line, no more.
        EXPECT_LT(differing, kWidth * kHeight / 200) << primitive_name(p);
    }
}

// The shadow map is kept while its casters and the light box stay as they were, and redrawn
// as soon as any of them changes; a kept map must still shadow the right place.
TEST_F(RendererTest, ShadowMapIsRedrawnOnlyWhenWhatCastsItChanges) {
    auto base = [&] {
        SceneFrame f = shadow_scene(renderer(), 6);
        f.items.push_back(item(renderer().primitive(Primitive::Cube), {0, 1.5f, 0}, {1, 1, 1, 1}));
        return f;
    };
    auto ground_pixel = [&](const SceneFrame& f, Vec3 p) { return pixel_at(grab(), f, p); };
    // Two items in the view and one caster (a plane casts nothing): 3 calls when the map is
    // drawn, 2 when kept.
    draw(renderer(), base());
    EXPECT_EQ(renderer().stats().draw_calls, 3);
    draw(renderer(), base());
    EXPECT_EQ(renderer().stats().draw_calls, 2);
    EXPECT_TRUE(near_rgb(ground_pixel(base(), {0, 0, 0.4f}), {26, 26, 26}, 4));
    EXPECT_TRUE(near_rgb(ground_pixel(base(), {3, 0, 0.4f}), {255, 255, 255}, 4));

    struct Change {
        const char* what;
        void (*apply)(SceneFrame&, Renderer&);
        int calls;  // 3: the map is redrawn; 2: kept, or no caster left to draw it
    };
    const Change changes[] = {
        {"caster moved", [](SceneFrame& f, Renderer&) { f.items[1].model.m[3][0] += 3; }, 3},
        {"caster turned",
         [](SceneFrame& f, Renderer&) {
             f.items[1].model = Mat4::trs({0, 1.5f, 0}, Quat::from_euler({0, 30, 0}), {1, 1, 1});
         },
         3},
        {"caster's mesh swapped",
         [](SceneFrame& f, Renderer& r) { f.items[1].mesh = r.primitive(Primitive::Sphere); }, 3},
        {"caster stops casting", [](SceneFrame& f, Renderer&) { f.items[1].cast_shadows = false; },
         2},
        {"light turned",
         [](SceneFrame& f, Renderer&) {
             f.light.direction = {0.3f, -1, 0};
         },
         3},
        // The box is fitted to the casters in view: a camera that moves while the caster stays
        // in the shadowed part of the view keeps the map.
        {"camera moved, caster still in view",
         [](SceneFrame& f, Renderer&) { f.camera.position.x += 1; }, 2},
        // The map of what stands still has room around the view's needs and keeps its box
        // while they stay inside it.
        {"camera's shadow distance shrinks",
         [](SceneFrame& f, Renderer&) { f.light.shadow_distance = 8.5f; }, 2},
    };
    for (const Change& c : changes) {
        draw(renderer(), base());  // the map as base() casts it
        SceneFrame f = base();
        c.apply(f, renderer());
        draw(renderer(), f);
        EXPECT_EQ(renderer().stats().draw_calls, c.calls) << c.what;
    }
    // A moved caster's shadow moves with it.
    draw(renderer(), base());
    SceneFrame moved = base();
    moved.items[1].model.m[3][0] = 3;
    draw(renderer(), moved);
    EXPECT_TRUE(near_rgb(ground_pixel(moved, {0, 0, 0.4f}), {255, 255, 255}, 4));
    EXPECT_TRUE(near_rgb(ground_pixel(moved, {3, 0, 0.4f}), {26, 26, 26}, 4));
}

// Casters that moved lately cast into a second, small map: as they move only that one is
// redrawn, the map of what stands still is kept, and the ground shows both shadows.
TEST_F(RendererTest, MovingCastersRedrawOnlyTheirOwnShadowMap) {
    SceneFrame f = shadow_scene(renderer(), 9);
    f.items.push_back(item(renderer().primitive(Primitive::Cube), {-2, 1.5f, 0}, {1, 1, 1, 1}));
    f.items.push_back(item(renderer().primitive(Primitive::Cube), {2, 1.5f, 0}, {1, 1, 1, 1}));
    f.items[2].moving = true;
    auto ground = [&](Vec3 p) { return pixel_at(grab(), f, p); };
    draw(renderer(), f);
    EXPECT_EQ(renderer().stats().shadow_passes, 2);
    draw(renderer(), f);
    EXPECT_EQ(renderer().stats().shadow_passes, 0) << "nothing moved: both kept";
    for (int step = 1; step <= 3; ++step) {
        f.items[2].model.m[3][2] = 0.5f * static_cast<float>(step);
        draw(renderer(), f);
        EXPECT_EQ(renderer().stats().shadow_passes, 1) << "only the moving casters' map";
        EXPECT_TRUE(near_rgb(ground({-2, 0, 0.4f}), {26, 26, 26}, 4)) << "still shadow kept";
        EXPECT_TRUE(near_rgb(ground({2, 0, 0.5f * static_cast<float>(step)}), {26, 26, 26}, 4))
            << "moving shadow follows, step " << step;
        EXPECT_TRUE(near_rgb(ground({0, 0, 0.4f}), {255, 255, 255}, 4)) << "lit between";
    }
}

// Receivers inside the moving casters' map look only there, so that map also holds the still
// casters across it: a still cube's shadow stays under it while a tall pole moves beside it
// (the pole's box covers the cube), and open ground inside and outside that box stays lit.
TEST_F(RendererTest, StillShadowsStayInsideTheMovingCastersMap) {
    SceneFrame f = shadow_scene(renderer(), 9);
    f.items.push_back(item(renderer().primitive(Primitive::Cube), {0, 1.5f, 0}, {1, 1, 1, 1}));
    f.items.push_back(item(renderer().primitive(Primitive::Cube), {1.5f, 1.5f, 0}, {1, 1, 1, 1},
                           {0.2f, 3, 0.2f}));
    f.items[2].moving = true;
    auto ground = [&](Vec3 p) { return pixel_at(grab(), f, p); };
    for (int step = 0; step < 3; ++step) {
        f.items[2].model.m[3][2] = 0.3f * static_cast<float>(step);
        draw(renderer(), f);
        EXPECT_EQ(renderer().stats().shadow_passes, step == 0 ? 2 : 1) << step;
        EXPECT_TRUE(near_rgb(ground({0, 0, 0.4f}), {26, 26, 26}, 4)) << "under the cube, " << step;
        EXPECT_TRUE(near_rgb(ground({3, 0, -1}), {255, 255, 255}, 4)) << "open, in the box";
        EXPECT_TRUE(near_rgb(ground({-3.5f, 0, 0.4f}), {255, 255, 255}, 4)) << "open, outside";
    }
}

// The shadow map's size follows the quality setting; size 0 turns the pass off and the
// ground under the caster is lit as if nothing stood there.
TEST_F(RendererTest, ShadowMapSizeFollowsTheQualityAndZeroTurnsShadowsOff) {
    SceneFrame f = shadow_scene(renderer(), 6);
    f.items.push_back(item(renderer().primitive(Primitive::Cube), {0, 1.5f, 0}, {1, 1, 1, 1}));
    struct Case {
        int size;
        int expected_size;
        int calls;
        Rgb under_the_cube;
    } cases[] = {
        {0, 0, 2, {255, 255, 255}},
        {1024, 1024, 3, {26, 26, 26}},
        {100, 256, 3, {26, 26, 26}},  // sizes are kept within what the map can be
        {2048, 2048, 3, {26, 26, 26}},
    };
    for (const Case& k : cases) {
        renderer().set_shadow_map_size(k.size);
        EXPECT_EQ(renderer().shadow_map_size(), k.expected_size);
        draw(renderer(), f);
        EXPECT_EQ(renderer().stats().draw_calls, k.calls) << k.size;
        EXPECT_TRUE(near_rgb(pixel_at(grab(), f, {0, 0, 0.4f}), k.under_the_cube, 4)) << k.size;
    }
}

TEST_F(RendererTest, TextureOffsetShiftsTheImageAcrossTheMesh) {
    // Left half red, right half green.
    Picture tex;
    tex.width = 2;
    tex.height = 1;
    tex.pixels = {255, 0, 0, 255, 0, 255, 0, 255};
    TextureId t = renderer().create_texture(tex, {true, false});
    for (float offset : {0.0f, 0.5f}) {
        SceneFrame f = scene();
        f.camera.position = {0, 5, 0};
        f.camera.rotation = Quat::look_rotation({0, -1, 0}, {0, 0, 1});
        DrawItem it = item(renderer().primitive(Primitive::Plane), {}, Color::white());
        it.texture = t;
        it.lit = false;
        it.texture_offset = {offset, 0};
        f.items.push_back(it);
        draw(renderer(), f);
        Picture im = grab();
        Rgb left = rgb(im, kWidth / 4, kHeight / 2), right = rgb(im, 3 * kWidth / 4, kHeight / 2);
        if (offset == 0.0f) {
            EXPECT_TRUE(near_rgb(left, {255, 0, 0}, 1));
            EXPECT_TRUE(near_rgb(right, {0, 255, 0}, 1));
        } else {
            EXPECT_TRUE(near_rgb(left, {0, 255, 0}, 1));
            EXPECT_TRUE(near_rgb(right, {255, 0, 0}, 1));
        }
    }
    renderer().destroy_texture(t);
}

TEST_F(RendererTest, DestroyedMeshDrawsNothing) {
    std::string error;
    MeshId m = renderer().create_mesh(make_primitive(Primitive::Cube), &error);
    ASSERT_TRUE(m) << error;
    renderer().destroy_mesh(m);
    SceneFrame f = scene();
    f.items.push_back(item(m, {0, 0, 3}, {1, 0, 0, 1}));
    draw(renderer(), f);
    EXPECT_TRUE(near_rgb(rgb(grab(), kWidth / 2, kHeight / 2), kClearRgb, 1));
    EXPECT_EQ(renderer().stats().draw_calls, 0);
}

TEST_F(RendererTest, RunTimeMeshWithoutNormalsIsLitFromItsComputedNormals) {
    MeshData tri;
    tri.positions = {{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}};  // faces -Z, towards the camera
    tri.indices = {0, 1, 2};
    std::string error;
    MeshId m = renderer().create_mesh(tri, &error);
    ASSERT_TRUE(m) << error;
    SceneFrame f = scene();
    f.items.push_back(item(m, {0, 0, 3}, {0, 0, 1, 1}));
    draw(renderer(), f);
    EXPECT_TRUE(near_rgb(rgb(grab(), kWidth / 2, kHeight / 2), {0, 0, 255}));
    renderer().destroy_mesh(m);

    MeshData bad = tri;
    bad.indices = {0, 1, 7};
    EXPECT_FALSE(renderer().create_mesh(bad, &error));
    EXPECT_NE(error.find("index"), std::string::npos) << error;
}

TEST_F(RendererTest, ATrianglePieceOfAMeshShowsFromBothSides) {
    // One triangle of a cube's face as a mesh of its own (a breaking stone's piece): seen
    // from its front and turned round to show its back, it covers the centre both times.
    // Triangle 0 lies in the cube's +X face: turned about Y, that face is towards the camera
    // at one turn and away from it at the opposite one.
    const MeshData piece = triangle_mesh(make_primitive(Primitive::Cube), 0);
    MeshData one_sided = piece;
    one_sided.indices = {0, 1, 2};
    std::string error;
    MeshId both = renderer().create_mesh(piece, &error);
    MeshId front_only = renderer().create_mesh(one_sided, &error);
    ASSERT_TRUE(both && front_only) << error;
    int shown_both = 0, shown_front_only = 0;
    for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
        for (int which = 0; which < 2; ++which) {
            SceneFrame f = scene();
            f.ambient.sky = f.ambient.ground = Color{0.6f, 0.6f, 0.6f, 1};
            DrawItem it = item(which ? front_only : both, {0, 0, 2}, {1, 0, 0, 1});
            it.model = Mat4::trs({0, 0, 2}, Quat::from_euler({0, yaw, 0}), {3, 3, 3});
            f.items.push_back(it);
            draw(renderer(), f);
            // The triangle covers a corner of the face: sample around the centre.
            const Picture im = grab();
            bool any = false;
            for (int dx = -60; dx <= 60 && !any; dx += 6)
                for (int dy = -60; dy <= 60 && !any; dy += 6)
                    any = !near_rgb(rgb(im, kWidth / 2 + dx, kHeight / 2 + dy), kClearRgb, 1);
            (which ? shown_front_only : shown_both) += any;
        }
    }
    EXPECT_EQ(shown_both, 2) << "its front and its back face the camera once each";
    EXPECT_EQ(shown_front_only, 1) << "one-sided, only its front shows";
    renderer().destroy_mesh(both);
    renderer().destroy_mesh(front_only);
}

TEST_F(RendererTest, ViewportLimitsTheCameraToItsPartOfTheScreen) {
    SceneFrame f = scene();
    f.camera.viewport = {0.5f, 0, 0.5f, 1};  // right half
    renderer().begin_frame(Color::black());
    renderer().draw_scene(f);
    Picture im = grab();
    EXPECT_TRUE(near_rgb(rgb(im, kWidth / 4, kHeight / 2), {0, 0, 0}, 1));
    EXPECT_TRUE(near_rgb(rgb(im, 3 * kWidth / 4, kHeight / 2), kClearRgb, 1));
}

TEST_F(RendererTest, BillboardsAndDebugLinesShowWhereTheyAre) {
    SceneFrame f = scene();
    Billboard b;
    b.position = {0, 0, 5};
    b.size = 1.0f;
    b.color = {1, 1, 0, 1};
    f.billboards.push_back(b);
    f.lines.push_back({{-10, -1, 5}, {10, -1, 5}, {0, 1, 1, 1}});
    draw(renderer(), f);
    Picture im = grab();
    EXPECT_TRUE(near_rgb(rgb(im, kWidth / 2, kHeight / 2), {255, 255, 0}, 2));
    // The soft dot fades out before its square's corner.
    const float px_per_m = kHeight / (2 * 5 * std::tan(30 * kDegToRad));
    int corner = static_cast<int>(0.45f * px_per_m);
    EXPECT_TRUE(near_rgb(rgb(im, kWidth / 2 + corner, kHeight / 2 - corner), kClearRgb, 1));
    // The line at y = -1 crosses the screen below the centre.
    int line_y = static_cast<int>(kHeight / 2 + px_per_m);
    bool found = false;
    for (int y = line_y - 2; y <= line_y + 2; ++y)
        found = found || near_rgb(rgb(im, kWidth / 4, y), {0, 255, 255}, 2);
    EXPECT_TRUE(found);
}

TEST_F(RendererTest, FadeCoversTheFrameByItsOpacity) {
    struct Case {
        float opacity;
        Rgb want;
    };
    const Case cases[] = {
        {0.0f, {255, 255, 255}}, {0.5f, {128, 128, 128}}, {1.0f, {0, 0, 0}}, {3.0f, {0, 0, 0}}};
    for (const Case& c : cases) {
        renderer().begin_frame(Color::white());
        renderer().draw_fade(Color::black(), c.opacity);
        EXPECT_TRUE(near_rgb(rgb(grab(), 10, 10), c.want, 1)) << c.opacity;
    }
}

TEST_F(RendererTest, BadTextureGivesItsErrorAndTheWhiteFallback) {
    const std::string dir = ::testing::TempDir();
    const std::string corrupt = dir + "/corrupt_texture.png";
    std::ofstream(corrupt) << "\x89PNG but not really";
    for (const std::string& path : {dir + "/no_such_texture.png", corrupt}) {
        std::string error;
        TextureId t = renderer().load_texture(path, &error);
        EXPECT_EQ(t, renderer().white_texture());
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    EXPECT_EQ(renderer().texture_size(renderer().white_texture()), (PixelSize{1, 1}));
}

TEST_F(RendererTest, LoadedTextureKeepsItsSize) {
    const std::string path = ::testing::TempDir() + "/tex_3x2.png";
    Picture im;
    im.width = 3;
    im.height = 2;
    im.pixels.assign(3 * 2 * 4, 200);
    std::string error;
    ASSERT_TRUE(write_png(path, im, &error)) << error;
    TextureId t = renderer().load_texture(path, &error);
    EXPECT_NE(t, renderer().white_texture());
    EXPECT_EQ(renderer().texture_size(t), (PixelSize{3, 2}));
    renderer().destroy_texture(t);
    EXPECT_EQ(renderer().texture_size(t), (PixelSize{}));
}

TEST_F(RendererTest, ScreenshotIsAPngOfTheDrawableWithTheFrame) {
    SceneFrame f = scene();
    f.items.push_back(item(renderer().primitive(Primitive::Cube), {0, 0, 3}, {1, 0, 0, 1}));
    draw(renderer(), f);
    const std::string path = ::testing::TempDir() + "/render_shot.png";
    std::filesystem::remove(path);
    std::string error;
    ASSERT_TRUE(renderer().save_screenshot(path, &error)) << error;

    std::ifstream in(path, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    EXPECT_EQ(std::string(magic, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    Picture back;
    ASSERT_TRUE(load_image(path, &back, &error)) << error;
    EXPECT_EQ(back.width, window().drawable_size().width);
    EXPECT_EQ(back.height, window().drawable_size().height);
    // Rows are top first: the clear colour in the top-left corner, red in the middle.
    EXPECT_TRUE(near_rgb(rgb(back, 1, 1), kClearRgb, 1));
    EXPECT_TRUE(near_rgb(rgb(back, kWidth / 2, kHeight / 2), {255, 0, 0}));

    EXPECT_FALSE(renderer().save_screenshot("/no/such/folder/shot.png", &error));
    EXPECT_NE(error.find("/no/such/folder/shot.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace bw::test

namespace bw::test {
namespace {

// Many small items drawn merged (pre-transformed on the CPU) must look as they do drawn
// instanced: turned and unevenly scaled, tinted, textured with an offset, lit and shadowed,
// and moving between frames.
TEST_F(RendererTest, MergedBatchesDrawAsInstancedOnesDo) {
    RendererDef merging;
    merging.merge_batches = true;
    std::string error;
    std::unique_ptr<Renderer> merged = Renderer::create(window(), &error, merging);
    ASSERT_TRUE(merged) << error;
    Renderer& instanced = renderer();
    Picture checker;
    checker.width = checker.height = 2;
    checker.pixels = {255, 255, 255, 255, 40, 40, 40, 255, 40, 40, 40, 255, 255, 255, 255, 255};
    TextureOptions nearest;
    nearest.smooth = false;

    auto frame_for = [&](Renderer& r, float t) {
        SceneFrame f = scene();
        f.light.direction = normalize(Vec3{-0.3f, -1, 0.5f});
        f.light.shadows = true;
        TextureId tex = r.create_texture(checker, nearest);
        DrawItem ground = item(r.primitive(Primitive::Plane), {0, -2, 10}, Color::white());
        f.items.push_back(ground);
        for (int i = 0; i < 24; ++i) {
            const float fi = static_cast<float>(i);
            float x = static_cast<float>(i % 6) - 2.5f, y = static_cast<float>(i / 6) - 1.5f;
            Quat q = Quat::from_euler({15.0f * fi + t * 40, 30.0f * fi, 5.0f * fi});
            DrawItem it;
            it.mesh = r.primitive(i % 2 ? Primitive::Cube : Primitive::Cylinder);
            it.model = Mat4::trs({x * 1.4f + t, y * 1.2f, 10}, q, {0.5f, 0.8f, 0.4f});
            it.color = {0.3f + 0.02f * fi, 0.9f - 0.03f * fi, 0.5f, 1};
            if (i % 4 < 2) {
                it.texture = tex;
                it.texture_offset = {0.25f * static_cast<float>(i % 3), 0};
            }
            f.items.push_back(it);
        }
        return f;
    };
    for (float t : {0.0f, 0.5f}) {
        Picture a, b;
        draw(*merged, frame_for(*merged, t));
        ASSERT_TRUE(merged->read_pixels(&a));
        draw(instanced, frame_for(instanced, t));
        ASSERT_TRUE(instanced.read_pixels(&b));
        EXPECT_EQ(merged->stats().triangles, instanced.stats().triangles);
        EXPECT_LE(merged->stats().draw_calls, instanced.stats().draw_calls);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differing += !near_rgb(rgb(a, x, y), rgb(b, x, y), 3);
        // Float rounding may move an edge pixel or two, no more.
        EXPECT_LT(differing, kWidth * kHeight / 500) << "at t = " << t;
    }
}

}  // namespace
}  // namespace bw::test
