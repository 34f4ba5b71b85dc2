/*
 * Checks the physics world through its public calls: rest and sleep, handles, kinematic bodies,
 * mass, forces, bad definitions, scaled shapes, repeatability and layers. A body comes either from
 * the box helper or from create_body followed by add_shape when its definition needs something
 * special. The test then changes it, steps the world and reads the result back. Impulses and
 * setters are often read without a step, since they must take effect at once. Steps are a fiftieth
 * of a second, so 50 of them make one second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "physics_fixture.h"

namespace bw::test {
namespace {

using World = PhysicsFixture;

TEST_F(World, BoxFallingOnGroundComesToRestOnIt) {
    ground();
    BodyId b = box({0, 3, 0});
    // The fall of 2.5 m takes about 0.7 seconds; the rest of the three seconds is for settling.
    step(150);
    Pose p = world.pose(b);
    EXPECT_NEAR(p.position.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.position.x, 0.0f, 1e-3f);
    EXPECT_LT(length(world.linear_velocity(b)), 0.05f);
    EXPECT_NEAR(angle_between(p.rotation, Quat::identity()), 0.0f, 0.5f);
}

TEST_F(World, RestingBodyFallsAsleepUnlessSleepIsForbidden) {
    ground();
    BodyId sleepy = box({-3, 0.5f, 0});
    // Built by hand because sleep is forbidden in the definition. Otherwise both bodies rest
    // alike, so only the flag can explain the difference.
    BodyDef d;
    d.pose.position = {3, 0.5f, 0};
    d.allow_sleep = false;
    BodyId awake = world.create_body(d);
    world.add_shape(awake, box_shape({1, 1, 1}));
    step(200);
    EXPECT_TRUE(world.is_sleeping(sleepy));
    EXPECT_FALSE(world.is_sleeping(awake));
    // No step follows: the force has to wake the body in the call itself.
    world.add_force(sleepy, {0, 100, 0});
    EXPECT_FALSE(world.is_sleeping(sleepy));
}

TEST_F(World, StaleHandlesReadAsMissingAndSlotsAreReusedSafely) {
    BodyId a = box({0, 0, 0});
    // Taken before the removal, to show that the shape's handle goes stale together with its body.
    ShapeId s = world.shapes(a).at(0);
    world.remove_body(a);
    EXPECT_FALSE(world.is_valid(a));
    EXPECT_FALSE(world.is_valid(s));
    BodyId b = box({5, 0, 0});
    // The freed slot is used again, so the index alone cannot tell the two bodies apart; the rest
    // of the id must. Without that, the set_pose below through the old id would move the new body.
    EXPECT_EQ(a.index, b.index);
    EXPECT_NE(a, b);
    world.set_pose(a, {{100, 100, 100}, {}});  // ignored: a is gone
    EXPECT_EQ(world.pose(b).position, (Vec3{5, 0, 0}));
    // A missing body reads as a default pose instead of failing.
    EXPECT_EQ(world.pose(a).position, Vec3{});
}

TEST_F(World, PoseIsTheBodyOriginAndTeleportKeepsVelocity) {
    BodyId b = box({0, 10, 0});
    world.set_use_gravity(b, false);
    world.set_linear_velocity(b, {1, 0, 0});
    Quat r = Quat::from_euler({0, 90, 0});
    world.set_pose(b, {{3, 4, 5}, r});
    Pose p = world.pose(b);
    EXPECT_NEAR(distance(p.position, {3, 4, 5}), 0, 1e-5f);
    EXPECT_NEAR(angle_between(p.rotation, r), 0, 0.01f);
    // The velocity is in world space: the body was turned by 90 degrees, yet it still moves along
    // X. From x = 3, one second at 1 m/s then brings it to 4.
    EXPECT_NEAR(world.linear_velocity(b).x, 1, 1e-6f);
    step(50);  // one second without gravity
    EXPECT_NEAR(world.pose(b).position.x, 4, 1e-3f);
    EXPECT_NEAR(world.pose(b).position.y, 4, 1e-5f);
}

TEST_F(World, KinematicSwitchStopsDeadFollowsItsPoseAndFallsWhenReleased) {
    BodyId b = box({0, 20, 0});
    world.set_linear_velocity(b, {5, 0, 0});
    step(10);
    // Makes sure there is real falling speed to lose, about 2 m/s after ten steps. Without it the
    // zero check below would prove less.
    ASSERT_LT(world.linear_velocity(b).y, -1.0f);

    world.set_kinematic(b, true);
    EXPECT_TRUE(world.is_kinematic(b));
    EXPECT_EQ(world.linear_velocity(b), Vec3{});
    Vec3 held = world.pose(b).position;
    step(25);
    EXPECT_NEAR(distance(world.pose(b).position, held), 0, 1e-5f);
    world.add_force(b, {0, 1000, 0});  // forces do nothing to a kinematic body
    // The target is reached within the next step. The five steps after that check that the speed
    // of the move does not carry the body past it.
    world.move_kinematic(b, {{0, 15, 0}, {}});
    step(1);
    EXPECT_NEAR(distance(world.pose(b).position, {0, 15, 0}), 0, 1e-5f);
    step(5);
    EXPECT_NEAR(distance(world.pose(b).position, {0, 15, 0}), 0, 1e-5f);

    // Half a second of free fall is about 1.3 m and 4.9 m/s, which passes both bounds. A force of
    // 1000 kept from the kinematic time would throw the body upwards instead.
    world.set_kinematic(b, false);
    step(25);
    EXPECT_LT(world.pose(b).position.y, 14.0f);
    EXPECT_LT(world.linear_velocity(b).y, -4.0f);
}

TEST_F(World, MovingKinematicBodyPushesDynamicOnes) {
    ground();
    BodyDef d;
    d.pose.position = {-3, 0.5f, 0};
    d.kinematic = true;
    BodyId pusher = world.create_body(d);
    world.add_shape(pusher, box_shape({1, 1, 1}));
    BodyId target = box({0, 0.5f, 0});
    for (int i = 1; i <= 100; ++i) {
        // A new target before every step, 5 cm further each time, so the pusher travels at 2.5 m/s
        // and ends at x = 2. The target's centre must be carried past 1.5.
        world.move_kinematic(pusher, {{-3 + 0.05f * float(i), 0.5f, 0}, {}});
        step();
    }
    EXPECT_GT(world.pose(target).position.x, 1.5f);
}

TEST_F(World, CentreOfMassDefaultsToTheShapesAndCanBeMoved) {
    BodyDef d;
    d.pose.position = {0, 5, 0};
    BodyId b = world.create_body(d);
    // Two equal boxes, so the default centre is the mean of their offsets: (-1, 0, 0) and (1, 2,
    // 0) give (0, 1, 0). With the body at height 5 that is (0, 6, 0) in the world.
    world.add_shape(b, box_shape({1, 1, 1}, {-1, 0, 0}));
    world.add_shape(b, box_shape({1, 1, 1}, {1, 2, 0}));
    EXPECT_NEAR(distance(world.center_of_mass(b), {0, 1, 0}), 0, 1e-5f);
    EXPECT_NEAR(distance(world.world_center_of_mass(b), {0, 6, 0}), 0, 1e-5f);
    world.set_center_of_mass(b, {0, -1, 0});
    EXPECT_EQ(world.center_of_mass(b), (Vec3{0, -1, 0}));
    EXPECT_NEAR(distance(world.world_center_of_mass(b), {0, 4, 0}), 0, 1e-5f);
    // The body itself did not move.
    EXPECT_NEAR(distance(world.pose(b).position, {0, 5, 0}), 0, 1e-5f);
    // Drops the value set by hand and goes back to the one derived from the shapes.
    world.reset_center_of_mass(b);
    EXPECT_NEAR(distance(world.center_of_mass(b), {0, 1, 0}), 0, 1e-5f);
}

// A tall box let go at 30 degrees on its edge: with the centre of mass in the middle it
// falls over, with one near its base it swings back up like a tumbler.
TEST(CentreOfMass, LowCentreOfMassResistsTipping) {
    // The box tips about its lower corner, 0.22 m to the side of the middle of its base. At 30
    // degrees a centre of mass in the middle is 0.75 m out, beyond that corner, and falls over. At
    // -1.4 it is just 0.1 m above the base and 0.05 m out, so its weight turns the box back.
    struct Case {
        float com_y;
        bool topples;
    };
    for (Case c : {Case{0.0f, true}, Case{-1.4f, false}}) {
        SCOPED_TRACE(c.com_y);
        PhysicsScene s;
        s.ground();
        BodyDef d;
        Quat tilt = Quat::angle_axis(30, {0, 0, 1});
        // The first term puts the middle of the tilted base at the origin. The lower corner is
        // then 0.25 * sin(30°) = 0.125 m below it, so the lift of 0.15 m starts the box 2.5 cm
        // clear of the ground.
        d.pose = {tilt * Vec3{0, 1.5f, 0} + Vec3{0, 0.15f, 0}, tilt};
        d.mass = 10;
        BodyId tall = s.world.create_body(d);
        ShapeDef shape = box_shape({0.5f, 3, 0.5f});
        // High friction keeps the base from sliding away, so the box turns about its edge.
        shape.friction = 1.0f;
        s.world.add_shape(tall, shape);
        s.world.set_center_of_mass(tall, {0, c.com_y, 0});
        s.step(200);
        float angle = angle_between(s.world.pose(tall).rotation, Quat::identity());
        if (c.topples)
            EXPECT_GT(angle, 80.0f);
        else
            EXPECT_LT(angle, 35.0f);  // still rocking, but upright
    }
}

TEST_F(World, MassChangeChangesTheResponseToAForce) {
    BodyId b = box({0, 0, 0}, {1, 1, 1}, 2);
    world.set_use_gravity(b, false);
    world.set_mass(b, 4);
    EXPECT_EQ(world.mass(b), 4);
    // An impulse of 8 on 4 kg gives 2 m/s. With the mass of 2 the body was created with, it would
    // have been 4.
    world.add_force(b, {8, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(world.linear_velocity(b).x, 2, 1e-5f);
}

TEST_F(World, BodyWithoutGravityFloats) {
    BodyId b = box({0, 10, 0});
    world.set_use_gravity(b, false);
    step(50);
    EXPECT_NEAR(world.pose(b).position.y, 10, 1e-5f);
    world.set_use_gravity(b, true);
    // One second of fall is about 5 m, so the box ends near height 5, below the bound of 6.
    step(50);
    EXPECT_LT(world.pose(b).position.y, 6);
}

TEST_F(World, ExplosionPushesBodiesInRangeAwayAndLeavesOthers) {
    BodyId near_box = box({2, 0, 0});
    BodyId far_box = box({20, 0, 0});
    BodyDef sd;
    sd.type = BodyType::Static;
    sd.pose.position = {-2, 0, 0};
    BodyId wall = world.create_body(sd);
    world.add_shape(wall, box_shape({1, 1, 1}));
    world.set_gravity({});
    // Centre, radius 10, strength 100 and no upward shift. The wall is as near as the first box
    // but static, and the far box is outside the radius; both must stay at exactly zero.
    world.add_explosion_force({0, 0, 0}, 10, 100, 0, ForceMode::Impulse);
    EXPECT_NEAR(world.linear_velocity(near_box).x, 80, 1e-3f);  // 100 * (1 - 2/10) / 1 kg
    EXPECT_EQ(world.linear_velocity(far_box), Vec3{});
    EXPECT_EQ(world.linear_velocity(wall), Vec3{});
}

TEST_F(World, ExplosionOnOneBodyPushesOnlyThatBodyAndFadesWithDistance) {
    BodyId a = box({2, 0, 0});
    BodyId b = box({0, 0, 4});
    BodyId beyond = box({0, 11, 0});
    world.set_gravity({});
    struct Case {
        const char* what;
        BodyId body;
        Vec3 velocity;
    };
    world.add_explosion_force(a, {0, 0, 0}, 10, 100, 0, ForceMode::Impulse);
    world.add_explosion_force(beyond, {0, 0, 0}, 10, 100, 0, ForceMode::Impulse);
    // From below the centre (upwards 3) the push on b tilts up: along (0, 3, 4) / 5.
    world.add_explosion_force(b, {0, 0, 0}, 10, 100, 3, ForceMode::Impulse);
    // For b the strength fades with the distance from the true centre, 4 m, and only the direction
    // comes from the lowered point: 100 * (1 - 4/10) = 60 along (0, 0.6, 0.8) gives (0, 36, 48).
    // Fading over the 5 m from the lowered point would give 50.
    const Case cases[] = {
        {"2 m away: 80 % of the force, straight away", a, {80, 0, 0}},
        {"4 m away from below the centre", b, {0, 36, 48}},
        {"beyond the radius: untouched", beyond, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 v = world.linear_velocity(c.body);
        EXPECT_NEAR(v.x, c.velocity.x, 1e-3f) << c.what;
        EXPECT_NEAR(v.y, c.velocity.y, 1e-3f) << c.what;
        EXPECT_NEAR(v.z, c.velocity.z, 1e-3f) << c.what;
    }
    // A kinematic body and a stale handle are left alone.
    world.set_kinematic(a, true);
    world.add_explosion_force(a, {0, 0, 0}, 10, 100, 0, ForceMode::Impulse);
    // The switch to kinematic had already cleared the 80 m/s from before, so any speed here would
    // come from the second blast.
    EXPECT_EQ(world.linear_velocity(a), Vec3{});
    world.remove_body(b);
    world.add_explosion_force(b, {0, 0, 0}, 10, 100, 0, ForceMode::Impulse);
    EXPECT_FALSE(world.is_valid(b));
}

struct BadShape {
    const char* name;
    ShapeDef def;
    const char* expect;  // part of the message
};

TEST_F(World, BadShapeDefinitionsAreRejectedWithAReason) {
    // Takes the definition by value, changes the copy and returns it, so that a table row can
    // alter one field of a ready-made shape.
    auto with = [](ShapeDef d, auto change) {
        change(d);
        return d;
    };
    float nan = std::nanf("");
    // NaN has rows of its own because every ordered comparison with it is false, so a check such
    // as "size <= 0" lets it through. The flat hull has the four points needed, but all at y = 0,
    // so it encloses no volume.
    const BadShape cases[] = {
        {"zero box", box_shape({0, 1, 1}), "half extents must be positive"},
        {"negative box", box_shape({1, -1, 1}), "half extents must be positive"},
        {"NaN box", box_shape({nan, 1, 1}), "half extents"},
        {"zero sphere", sphere_shape(0), "radius must be positive"},
        {"NaN sphere", sphere_shape(nan), "radius"},
        {"negative capsule", capsule_shape(-0.5f, 2), "capsule shape: radius"},
        {"capsule height", capsule_shape(0.5f, -1), "height must be >= 0"},
        {"capsule axis", with(capsule_shape(0.5f, 2), [](ShapeDef& d) { d.axis = 3; }), "axis"},
        {"empty hull", hull_shape({}), "at least 4 points"},
        {"flat hull", hull_shape({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}), "one plane"},
        {"NaN hull", hull_shape({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, nan}}), "not finite"},
        {"zero scale",
         with(box_shape({1, 1, 1}),
              [](ShapeDef& d) {
                  d.scale = {1, 0, 1};
              }),
         "scale"},
        {"NaN pose", with(box_shape({1, 1, 1}), [&](ShapeDef& d) { d.local.position.y = nan; }),
         "local pose"},
    };
    BodyId b = box({0, 0, 0});
    for (const BadShape& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        ShapeId s = world.add_shape(b, c.def, &error);
        EXPECT_TRUE(s.is_null());
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        // The reason must fit on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    // The one shape is the body's own from box(): none of the rejected ones may be left attached.
    EXPECT_EQ(world.shapes(b).size(), 1u);
    std::string error;
    // The shape is valid here, so the message can only be about the missing body.
    EXPECT_TRUE(world.add_shape(BodyId{}, box_shape({1, 1, 1}), &error).is_null());
    EXPECT_NE(error.find("does not exist"), std::string::npos);
}

TEST_F(World, BadBodyDefinitionsAreRejectedWithAReason) {
    float nan = std::nanf("");
    struct Case {
        const char* name;
        // A plain function pointer, which accepts lambdas only if they capture nothing; the NaN is
        // therefore passed in as the second argument.
        void (*change)(BodyDef&, float);
        const char* expect;
    };
    const Case cases[] = {
        {"zero mass", [](BodyDef& d, float) { d.mass = 0; }, "mass"},
        {"NaN mass", [](BodyDef& d, float n) { d.mass = n; }, "mass"},
        {"NaN position", [](BodyDef& d, float n) { d.pose.position.x = n; }, "position"},
        {"zero rotation",
         [](BodyDef& d, float) {
             d.pose.rotation = {0, 0, 0, 0};
         },
         "rotation"},
        {"layer", [](BodyDef& d, float) { d.layer = 32; }, "layer"},
        {"damping", [](BodyDef& d, float) { d.linear_damping = -1; }, "damping"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh default definition for each case, so the one change is the only reason to refuse
        // it.
        BodyDef d;
        c.change(d, nan);
        std::string error;
        EXPECT_TRUE(world.create_body(d, &error).is_null());
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
    BodyDef stat;
    stat.type = BodyType::Static;
    stat.mass = 0;  // mass means nothing to a static body
    EXPECT_FALSE(world.create_body(stat).is_null());
}

TEST_F(World, ScaledShapesCollideAtTheirScaledSize) {
    ground();
    struct Case {
        ShapeDef shape;
        float rest_y;
    };
    // The local names box and ball hide the scene's helpers of the same name, so the bodies below
    // are made with create_body.
    ShapeDef box = box_shape({1, 1, 1});
    box.scale = {1, 3, 1};
    ShapeDef ball = sphere_shape(0.5f);
    ball.scale = {2, 2, 2};
    ShapeDef pill = capsule_shape(0.25f, 2.0f);
    // The length of 2 is halved and the minus is dropped, so the capsule stands 1 m tall and its
    // centre rests at 0.5. Lying on its side it would rest at 0.25 and fail.
    pill.scale = {1, -0.5f, 1};  // a 1 m capsule: sign ignored
    ShapeDef hull = hull_shape({{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {0, 1, 0}});
    hull.scale = {1, 2, 1};
    // Heights of the body's origin at rest: half of 1 * 3 for the box, 0.5 * 2 for the ball. The
    // hull has its base at y = 0, so its origin comes down to the ground itself.
    const Case cases[] = {{box, 1.5f}, {ball, 1.0f}, {pill, 0.5f}, {hull, 0.0f}};
    std::vector<BodyId> ids;
    float x = -12;
    for (const Case& c : cases) {
        BodyDef d;
        // The step is added before use, so the bodies stand at x = -6, 0, 6 and 12, too far apart
        // to touch.
        d.pose.position = {x += 6, 4, 0};
        d.angular_damping = 0.5f;
        BodyId id = world.create_body(d);
        ASSERT_FALSE(world.add_shape(id, c.shape).is_null());
        ids.push_back(id);
    }
    step(200);
    // Bodies were added in the order of the cases, so one index serves both lists.
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(world.pose(ids[i]).position.y, cases[i].rest_y, 0.05f);
    }
}

TEST_F(World, IdenticalRunsGiveIdenticalPoses) {
    // The world is local to the lambda and is destroyed on return, so the second run starts from
    // nothing and shares no state with the first.
    auto run = [] {
        PhysicsWorld w;
        BodyDef g;
        g.type = BodyType::Static;
        g.pose.position = {0, -0.5f, 0};
        BodyId gid = w.create_body(g);
        w.add_shape(gid, box_shape({40, 1, 40}));
        std::vector<BodyId> ids;
        for (int i = 0; i < 30; ++i) {
            BodyDef d;
            // The bodies are stacked in height but barely spread sideways, so they hit each other
            // on the way down. For i = 7: position (0.6, 8.7, 0.2), turned by (49, 91, 0), and a
            // box because i is odd.
            d.pose.position = {0.3f * float(i % 5), 1.0f + 1.1f * float(i), 0.2f * float(i % 3)};
            d.pose.rotation = Quat::from_euler({float(i * 7), float(i * 13), 0});
            BodyId id = w.create_body(d);
            w.add_shape(id, i % 2 ? box_shape({1, 0.5f, 1}) : sphere_shape(0.4f));
            ids.push_back(id);
        }
        for (int s = 0; s < 200; ++s)
            w.step(kDt);
        std::vector<Pose> poses;
        for (BodyId id : ids)
            poses.push_back(w.pose(id));
        return poses;
    };
    std::vector<Pose> a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    // Exact equality, since a difference in the last digit would already mean that the runs took
    // different paths.
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]) << i;
}

TEST(Layers, NamesAndIndicesRoundTrip) {
    EXPECT_EQ(layer_index("Default"), 0);
    EXPECT_EQ(layer_index("Ignore Raycast"), 2);
    EXPECT_EQ(layer_index("UI"), 5);
    // An unknown name gives -1, and layer_bit(-1) below gives 0. Chained together, they turn an
    // unknown layer into an empty mask instead of a wrong bit.
    EXPECT_EQ(layer_index("No Such Layer"), -1);
    EXPECT_EQ(layer_index(""), -1);
    EXPECT_EQ(layer_name(2), "Ignore Raycast");
    EXPECT_EQ(layer_name(40), "");
    EXPECT_EQ(layer_bit(3), 8u);
    EXPECT_EQ(layer_bit(-1), 0u);
    // The bit must be absent: rays with the default mask pass over this layer.
    EXPECT_EQ(kDefaultRaycastLayers & layer_bit(kIgnoreRaycastLayer), 0u);
}

TEST_F(World, LayersThatDoNotCollidePassThroughEachOther) {
    ground();
    BodyId b = box({0, 3, 0});
    world.set_layer(b, 9);
    world.set_layers_collide(0, 9, false);
    // Set as (0, 9) and read as (9, 0): the order of the two layers must not matter.
    EXPECT_FALSE(world.layers_collide(9, 0));
    // In 1.2 seconds the box falls about 7 m, from 3 to roughly -4. Had the ground stopped it, it
    // would rest at 0.5.
    step(60);
    EXPECT_LT(world.pose(b).position.y, -2.0f);
}

}  // namespace
}  // namespace bw::test
