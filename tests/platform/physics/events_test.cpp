#include <gtest/gtest.h>

#include <tuple>

#include "physics_fixture.h"

namespace bw::test {
namespace {

using T = ContactEventType;

// A ball without gravity flying along +X through a trigger box at the origin.
struct TriggerScene : PhysicsScene {
    BodyId zone;
    BodyId ball;

    TriggerScene() {
        zone = trigger({0, 0, 0}, {2, 2, 2}, 7);
        BodyDef d;
        d.pose.position = {-4, 0, 0};
        d.use_gravity = false;
        d.linear_velocity = {5, 0, 0};
        d.user_data = 42;
        ball = world.create_body(d);
        world.add_shape(ball, sphere_shape(0.25f));
    }
};

struct TriggerFixture : ::testing::Test, TriggerScene {};

TEST_F(TriggerFixture, BodyPassingThroughFiresEnterOnceStayEachStepExitOnce) {
    std::vector<T> order;
    int first_stay_step = -1;
    for (int i = 0; i < 100; ++i) {
        world.step(kDt);
        for (const ContactEvent& e : world.take_events()) {
            if (e.type == T::TriggerStay && first_stay_step < 0) first_stay_step = i;
            order.push_back(e.type);
            events.push_back(e);
        }
    }
    EXPECT_EQ(count(T::TriggerEnter, zone, ball), 1);
    EXPECT_EQ(count(T::TriggerExit, zone, ball), 1);
    // 2.5 m of overlap (box 2 m + ball 0.5 m) at 0.1 m a step: about 25 steps inside.
    int stays = count(T::TriggerStay, zone, ball);
    EXPECT_GE(stays, 22);
    EXPECT_LE(stays, 26);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), T::TriggerEnter);
    EXPECT_EQ(order.back(), T::TriggerExit);
    EXPECT_EQ(count(T::CollisionBegin), 0);  // the trigger did not push
    EXPECT_NEAR(world.linear_velocity(ball).x, 5, 1e-4f);
    const ContactEvent& enter = events.front();
    EXPECT_EQ(enter.body_user_data, 7u);
    EXPECT_EQ(enter.other_user_data, 42u);
    EXPECT_EQ(enter.other_shape, world.shapes(ball).at(0));
}

TEST_F(TriggerFixture, EnteringTwiceFiresEnterTwice) {
    step(60);
    world.set_linear_velocity(ball, {-5, 0, 0});
    step(60);
    EXPECT_EQ(count(T::TriggerEnter, zone, ball), 2);
    EXPECT_EQ(count(T::TriggerExit, zone, ball), 2);
}

TEST(Trigger, RemovingOrDisablingEitherSideFiresExit) {
    enum class Action { DisableBody, RemoveBody, DisableTrigger, RemoveTrigger, RemoveShape };
    for (Action a : {Action::DisableBody, Action::RemoveBody, Action::DisableTrigger,
                     Action::RemoveTrigger, Action::RemoveShape}) {
        SCOPED_TRACE(static_cast<int>(a));
        TriggerScene t;
        auto& world = t.world;
        auto zone = t.zone;
        auto ball = t.ball;
        t.step(40);  // the ball sits in the middle of the zone
        ASSERT_EQ(t.count(T::TriggerEnter), 1);
        switch (a) {
            case Action::DisableBody:
                world.set_enabled(ball, false);
                break;
            case Action::RemoveBody:
                world.remove_body(ball);
                break;
            case Action::DisableTrigger:
                world.set_enabled(zone, false);
                break;
            case Action::RemoveTrigger:
                world.remove_body(zone);
                break;
            case Action::RemoveShape:
                world.remove_shape(world.shapes(zone).at(0));
                break;
        }
        std::vector<ContactEvent> now = world.take_events();
        ASSERT_EQ(now.size(), 1u);
        EXPECT_EQ(now[0].type, T::TriggerExit);
        EXPECT_EQ(now[0].body_user_data, 7u);
        EXPECT_EQ(now[0].other_user_data, 42u);
        t.events.insert(t.events.end(), now.begin(), now.end());
        t.step(5);
        EXPECT_EQ(t.count(T::TriggerExit), 1) << "no second exit";
        EXPECT_EQ(t.count(T::TriggerEnter), 1);
    }
}

// Bodies leaving a crowded trigger together, then new ones taking their places (their pairs
// reuse the freed ones): each leaver exits once, those staying keep reporting stay once a
// step, the newcomers enter once, and nothing is reported for a body that is gone.
TEST(Trigger, ManyLeavingAtOnceAndOthersComingInKeepEveryPairsReportsRight) {
    PhysicsScene t;
    auto& world = t.world;
    const BodyId zone = t.trigger({0, 0, 0}, {20, 4, 20}, 7);
    auto ball_at = [&](int i) {
        BodyDef d;
        d.pose.position = {static_cast<float>(i % 6) * 3 - 8, 0, static_cast<float>(i / 6) * 3 - 8};
        d.use_gravity = false;
        d.allow_sleep = false;
        BodyId b = world.create_body(d);
        world.add_shape(b, sphere_shape(0.25f));
        return b;
    };
    std::vector<BodyId> staying, leaving, coming;
    for (int i = 0; i < 30; ++i)
        (i % 2 ? leaving : staying).push_back(ball_at(i));
    t.step(2);
    ASSERT_EQ(t.count(T::TriggerEnter, zone), 30);
    for (BodyId b : leaving)
        world.remove_body(b);
    t.events = world.take_events();
    EXPECT_EQ(t.count(T::TriggerExit, zone), 15);
    for (int i = 0; i < 30; i += 2)
        coming.push_back(ball_at(i + 1));
    t.events.clear();
    t.step(3);
    EXPECT_EQ(t.count(T::TriggerExit), 0);
    EXPECT_EQ(t.count(T::TriggerEnter, zone), 15);
    for (BodyId b : staying) {
        EXPECT_EQ(t.count(T::TriggerStay, zone, b), 3);
        EXPECT_EQ(t.count(T::TriggerEnter, zone, b), 0);
    }
    for (BodyId b : coming) {
        EXPECT_EQ(t.count(T::TriggerEnter, zone, b), 1);
        EXPECT_EQ(t.count(T::TriggerStay, zone, b), 2);
    }
    EXPECT_EQ(t.count(T::TriggerStay), 15 * 3 + 15 * 2) << "a gone body still reported";
}

TEST_F(TriggerFixture, ReenablingInsideFiresEnterAgain) {
    step(40);
    world.set_enabled(ball, false);
    step(2);
    world.set_enabled(ball, true);
    step(1);
    EXPECT_EQ(count(T::TriggerEnter), 2);
    EXPECT_EQ(count(T::TriggerExit), 1);
}

TEST_F(PhysicsFixture, TriggerOnAMovingBodyFollowsItAndSeesStaticBodies) {
    ground();
    BodyDef d;
    d.pose.position = {0, 5, 0};
    BodyId faller = world.create_body(d);
    world.add_shape(faller, box_shape({1, 1, 1}));
    ShapeDef sensor = box_shape({0.5f, 0.5f, 0.5f}, {0, -1.0f, 0});  // hangs below the box
    sensor.is_trigger = true;
    ShapeId s = world.add_shape(faller, sensor);
    step(150);
    // The sensor touches the ground before the box lands, and never holds the box up.
    EXPECT_NEAR(world.pose(faller).position.y, 0.5f, 0.02f);
    EXPECT_EQ(count(T::TriggerEnter, faller), 1);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().type, T::TriggerEnter);
    EXPECT_EQ(events.front().shape, s);
    EXPECT_EQ(count(T::TriggerExit), 0);
}

TEST_F(PhysicsFixture, CollisionBeginReportsTheOtherBodyAndTheContact) {
    BodyId g = ground();
    BodyId b = box({0, 2, 0}, {1, 1, 1}, 1, 5);
    step(60);
    ASSERT_EQ(count(T::CollisionBegin), 1);
    const ContactEvent* begin = nullptr;
    for (const ContactEvent& e : events)
        if (e.type == T::CollisionBegin) begin = &e;
    ASSERT_TRUE(begin);
    // The body with the lower handle comes first: the ground, made first.
    EXPECT_EQ(begin->body, g);
    EXPECT_EQ(begin->other, b);
    EXPECT_EQ(begin->other_user_data, 5u);
    EXPECT_NEAR(begin->point.y, 0.0f, 0.1f);
    EXPECT_NEAR(begin->normal.y, -1.0f, 1e-3f);   // from the box towards the ground
    EXPECT_GT(begin->relative_velocity.y, 3.0f);  // the ground sees the box coming down
    EXPECT_EQ(count(T::CollisionEnd), 0);
    EXPECT_EQ(count(T::CollisionStay), 0);  // off by default

    world.set_report_collision_stay(true);
    step(3);
    EXPECT_EQ(count(T::CollisionStay), 3);
    world.remove_body(b);
    step(1);
    EXPECT_EQ(count(T::CollisionEnd), 1);
}

TEST_F(PhysicsFixture, CompoundBodyReportsOnePairPerOtherBody) {
    ground();
    BodyDef d;
    d.pose.position = {0, 1, 0};
    BodyId table = world.create_body(d);
    ShapeId leg0 = world.add_shape(table, box_shape({0.2f, 1, 0.2f}, {-1, 0, 0}));
    world.add_shape(table, box_shape({0.2f, 1, 0.2f}, {1, 0, 0}));
    step(60);
    EXPECT_EQ(count(T::CollisionBegin), 1);
    (void)leg0;
}

TEST_F(PhysicsFixture, EventOrderIsTheSameOnEveryRun) {
    auto run = [] {
        PhysicsScene f;
        f.ground();
        for (int i = 0; i < 6; ++i)
            f.trigger({float(i) * 3, 0.5f, 0}, {1, 1, 1}, uint64_t(i));
        for (int i = 0; i < 6; ++i) {
            BodyDef d;
            d.pose.position = {float(i) * 3, 3 + float(i), 0};
            d.user_data = uint64_t(100 + i);
            BodyId b = f.world.create_body(d);
            f.world.add_shape(b, sphere_shape(0.3f));
        }
        f.step(120);
        std::vector<std::tuple<int, uint64_t, uint64_t>> out;
        for (const ContactEvent& e : f.events)
            out.emplace_back(static_cast<int>(e.type), e.body_user_data, e.other_user_data);
        return out;
    };
    auto a = run();
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, run());
}

// Within a step, events go out in key order: collisions by (lower slot, higher slot), then
// trigger pairs by (trigger shape, other body); each pair at most once. Checked every step of
// a pile of boxes that fall, collide, fall asleep and are woken, through triggers.
TEST_F(PhysicsFixture, EachStepsEventsComeInKeyOrderOncePerPair) {
    ground();
    for (int i = 0; i < 4; ++i)
        trigger({float(i) * 2 - 3, 0.5f, 0}, {1.5f, 1, 1.5f}, uint64_t(i));
    std::vector<BodyId> boxes;
    for (int i = 0; i < 24; ++i)
        boxes.push_back(box({float(i % 4) * 2 - 3 + 0.1f * float(i % 3), 1 + float(i / 4) * 1.2f,
                             0.2f * float(i % 2)}));
    world.set_report_collision_stay(true);
    auto key = [&](const ContactEvent& e) {
        bool trigger =
            e.type == T::TriggerEnter || e.type == T::TriggerStay || e.type == T::TriggerExit;
        return std::tuple<bool, uint32_t, uint32_t>{trigger, trigger ? e.shape.index : e.body.index,
                                                    e.other.index};
    };
    int steps_with_events = 0;
    for (int s = 0; s < 400; ++s) {
        if (s == 250) world.add_explosion_force({0, 0, 0}, 10, 40, 1, ForceMode::Impulse);
        world.step(kDt);
        std::vector<ContactEvent> ev = world.take_events();
        if (!ev.empty()) ++steps_with_events;
        for (size_t k = 1; k < ev.size(); ++k)
            ASSERT_LT(key(ev[k - 1]), key(ev[k])) << "step " << s << ", event " << k;
    }
    EXPECT_GT(steps_with_events, 250);
}

// Pairs of bodies that fell asleep stay tracked without Bullet looking at them: no end while
// they sleep, and an end as soon as either side goes or the pair is filtered out.
TEST_F(PhysicsFixture, SleepingPairsStayUntilASideGoesOrTheirLayersStopColliding) {
    BodyId g = ground();
    BodyId a = box({0, 0.5f, 0});
    BodyId b = box({0, 1.5f, 0});
    BodyDef d;
    d.pose.position = {5, 0.5f, 0};
    d.layer = 3;
    BodyId c = world.create_body(d);
    world.add_shape(c, box_shape({1, 1, 1}));
    step(200);
    ASSERT_TRUE(world.is_sleeping(a) && world.is_sleeping(b) && world.is_sleeping(c));
    EXPECT_EQ(count(T::CollisionEnd), 0);
    events.clear();
    step(50);
    EXPECT_TRUE(events.empty()) << "nothing changes while they sleep";
    world.remove_body(b);
    step(1);
    EXPECT_EQ(count(T::CollisionEnd, a, b), 1);
    EXPECT_EQ(count(T::CollisionEnd), 1) << "the other pairs stay";
    events.clear();
    world.set_layers_collide(0, 3, false);
    step(1);
    EXPECT_EQ(count(T::CollisionEnd, g, c), 1);
    EXPECT_EQ(count(T::CollisionEnd), 1);
}

// Removing most bodies at once (a scene unload) leaves the rest as they were: pairs among
// them are kept, rays miss the removed ones, and new contacts still form.
TEST_F(PhysicsFixture, RemovingManyBodiesAtOnceKeepsTheOthersWhole) {
    BodyId g = ground();
    std::vector<BodyId> boxes;
    for (int i = 0; i < 200; ++i)
        boxes.push_back(box({float(i % 20) * 1.5f - 15, 0.5f, float(i / 20) * 1.5f - 7}));
    BodyId keeper = box({20, 0.5f, 20});
    step(100);
    events.clear();
    for (BodyId b : boxes)
        world.remove_body(b);
    for (const ContactEvent& e : world.take_events())
        events.push_back(e);
    EXPECT_EQ(count(T::CollisionEnd), 200) << "every removed pair ends at once";
    events.clear();
    EXPECT_FALSE(world.ray_cast({0, 5, 0.01f}, {0, -1, 0}, 4.9f)) << "nothing left above ground";
    step(50);
    EXPECT_EQ(count(T::CollisionEnd), 0) << "the keeper still rests on the ground";
    EXPECT_NEAR(world.pose(keeper).position.y, 0.5f, 0.01f);
    BodyId late = box({0, 2, 0});
    step(60);
    EXPECT_EQ(count(T::CollisionBegin, g, late), 1);
    EXPECT_NEAR(world.pose(late).position.y, 0.5f, 0.02f);
    for (BodyId b : boxes)
        EXPECT_FALSE(world.is_valid(b));
}

}  // namespace
}  // namespace bw::test
