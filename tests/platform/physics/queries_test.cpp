/*
 * Checks ray casts, line casts and sphere overlaps against small scenes whose hit distances can be
 * worked out by hand. The world is never stepped here: each query runs straight after bodies are
 * made, disabled or removed, so these tests also need such changes to show up in queries at once.
 * The ray tests share one row of bodies along +Z, which differ in layer and in being a trigger, so
 * the body that is hit tells which filter applied.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace bw::test {
namespace {

// Along +Z from the origin: a trigger at z = 3, a box on layer 9 at z = 6, a box on the
// default layer at z = 10, a box on "Ignore Raycast" at z = 14.
struct RayFixture : PhysicsFixture {
    BodyId zone, layered, plain, ignored;
    void SetUp() override {
        world.set_gravity({});
        zone = trigger({0, 0, 3}, {2, 2, 1}, 1);
        layered = box({0, 0, 6}, {1, 1, 1}, 1, 2);
        world.set_layer(layered, 9);
        plain = box({0, 0, 10}, {1, 1, 1}, 1, 3);
        ignored = box({0, 0, 14}, {1, 1, 1}, 1, 4);
        world.set_layer(ignored, kIgnoreRaycastLayer);
    }
};

TEST_F(RayFixture, RayHitsTheFirstSolidBodyAndSkipsTriggers) {
    auto hit = world.ray_cast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, layered);
    EXPECT_EQ(hit->body_user_data, 2u);
    // The box is 1 m deep and centred at z = 6, so its near face is at 5.5. The trigger, spanning
    // z 2.5 to 3.5, is passed through.
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 5.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit->shape, world.shapes(layered).at(0));
}

TEST_F(RayFixture, RayHonoursTheLayerMaskAndTheDistance) {
    struct Case {
        const char* name;
        uint32_t mask;
        float max_distance;
        bool triggers;
        BodyId expect;  // null: no hit
    };
    const Case cases[] = {
        {"all default", kDefaultRaycastLayers, kUnlimited, false, layered},
        {"without layer 9", kDefaultRaycastLayers & ~layer_bit(9), kUnlimited, false, plain},
        {"only ignore raycast", layer_bit(kIgnoreRaycastLayer), kUnlimited, false, ignored},
        {"too short", kAllLayers, 5.0f, false, {}},
        {"with triggers", kAllLayers, kUnlimited, true, zone},
        {"empty mask", 0, kUnlimited, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The direction has length 2 on purpose: the limit must count metres, not multiples of the
        // direction. Otherwise the "too short" case would reach z = 10 and hit the box at 5.5.
        auto hit = world.ray_cast({0, 0, 0}, {0, 0, 2}, c.max_distance, c.mask, c.triggers);
        if (c.expect.is_null()) {
            EXPECT_FALSE(hit);
        } else {
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->body, c.expect);
        }
    }
}

TEST_F(RayFixture, LineCastStopsAtItsEnd) {
    EXPECT_FALSE(world.line_cast({0, 0, 0}, {0, 0, 5}));
    // The line crosses the ignored box (z 13.5 to 14.5) first, which the default mask skips. It
    // then meets plain's face at 10.5, and 20 - 10.5 = 9.5.
    auto hit = world.line_cast({0, 0, 20}, {0, 0, 8});  // backwards: hits plain's far face
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, plain);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    EXPECT_FALSE(world.line_cast({0, 0, 0}, {0, 0, 0}));
}

TEST_F(RayFixture, DisabledAndRemovedBodiesAreNotHit) {
    world.set_enabled(layered, false);
    EXPECT_EQ(world.ray_cast({0, 0, 0}, {0, 0, 1})->body, plain);
    world.remove_body(plain);
    // The body at z = 14 is still there, but the default mask leaves it out.
    EXPECT_FALSE(world.ray_cast({0, 0, 0}, {0, 0, 1}));
    world.set_enabled(layered, true);
    EXPECT_EQ(world.ray_cast({0, 0, 0}, {0, 0, 1})->body, layered);
}

TEST_F(PhysicsFixture, RayReportsWhichShapeOfACompoundItHit) {
    BodyDef d;
    d.type = BodyType::Static;
    BodyId b = world.create_body(d);
    ShapeDef left = box_shape({1, 1, 1}, {-2, 0, 0});
    left.user_data = 11;
    ShapeDef right = box_shape({1, 1, 1}, {2, 0, 0});
    right.user_data = 22;
    ShapeId l = world.add_shape(b, left);
    ShapeId r = world.add_shape(b, right);
    auto hl = world.ray_cast({-2, 5, 0}, {0, -1, 0});
    auto hr = world.ray_cast({2, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hl && hr);
    EXPECT_EQ(hl->shape, l);
    EXPECT_EQ(hl->shape_user_data, 11u);
    EXPECT_EQ(hr->shape, r);
    EXPECT_EQ(hr->shape_user_data, 22u);
    // The boxes end at x = -1.5 and x = 1.5, so this ray falls through the gap.
    EXPECT_FALSE(world.ray_cast({0, 5, 0}, {0, -1, 0}));
}

TEST_F(PhysicsFixture, BadRaysFindNothing) {
    ground();
    float nan = std::nanf("");
    EXPECT_FALSE(world.ray_cast({0, 5, 0}, {0, 0, 0}));
    EXPECT_FALSE(world.ray_cast({0, nan, 0}, {0, -1, 0}));
    EXPECT_FALSE(world.ray_cast({0, 5, 0}, {0, -1, 0}, -1));
    // The control: a valid ray does hit the ground, so the misses above come from their input.
    EXPECT_TRUE(world.ray_cast({0, 5, 0}, {0, -1, 0}));
}

TEST_F(PhysicsFixture, OverlapSphereFindsBodiesTouchingIt) {
    world.set_gravity({});
    BodyId a = box({0, 0, 0});
    BodyId b = box({3, 0, 0});
    BodyId zone = trigger({0, 3, 0}, {1, 1, 1});
    box({10, 0, 0});
    // The sphere spans x 0.3 to 2.7 and so overlaps the faces at 0.5 and 2.5 by 0.2 each. The
    // comparison also fixes the order of the result.
    EXPECT_EQ(world.overlap_sphere({1.5f, 0, 0}, 1.2f), (std::vector<BodyId>{a, b}));
    EXPECT_TRUE(world.overlap_sphere({0, 3, 0}, 0.5f).empty());
    EXPECT_EQ(world.overlap_sphere({0, 3, 0}, 0.5f, kAllLayers, true), (std::vector<BodyId>{zone}));
}

}  // namespace
}  // namespace bw::test
