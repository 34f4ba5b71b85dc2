/*
 * Checks waypoint following and destination walking by stepping frames of a fixed length, mostly
 * 0.1 s, so that each position can be computed as speed times time. The path tests record changes
 * of the current waypoint index and compare the order with the distance covered. The agent tests
 * check ground-plane distance, stopping and resuming. One test joins the two: the path chooses the
 * destinations and the agent does the walking.
 */
#include <gtest/gtest.h>

#include "tests/platform/follow/follow_fixture.h"

namespace bw::test {
namespace {

// Supplies the shared three-waypoint path, so the distances in the tests below all rest on the
// same legs of 5 m each.
class Movers : public FollowTest {
protected:
    // Waypoints A (0,0,5), B (5,0,5), C (5,0,0) and a mover at the origin.
    PathMover& path(bool loop) {
        const Vec3 points[] = {{0, 0, 5}, {5, 0, 5}, {5, 0, 0}};
        GameObject& m = object("Mover");
        auto& mover = m.add_component<PathMover>();
        for (Vec3 p : points)
            mover.waypoints.push_back(&object("Waypoint", p).transform());
        // At 0.1 s a frame this is 0.5 m a frame, the step the tests count in.
        mover.speed = 5;
        mover.loop = loop;
        return mover;
    }
};

TEST_F(Movers, PathMoverVisitsWaypointsInOrderAndStopsAtTheLast) {
    PathMover& mover = path(false);
    Transform& t = mover.transform();
    std::vector<int> seen{mover.currentWaypoint};
    std::vector<Vec3> facing;
    // 60 frames allow 30 m for a path of 15 m, so the later frames also show that the mover does
    // not run on past the end.
    for (int f = 0; f < 60; ++f) {
        frames(1, 0.1f);
        if (mover.currentWaypoint != seen.back()) {
            seen.push_back(mover.currentWaypoint);
            facing.push_back(t.forward());
        }
        ASSERT_NEAR(t.position().y, 0, 1e-5f);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(mover.finished());
    EXPECT_TRUE(near(t.position(), {5, 0, 0}, 1e-4f));
    EXPECT_EQ(mover.currentWaypoint, 2) << "stays on the last";
    EXPECT_TRUE(near(t.forward(), {0, 0, -1})) << "faces the way to the last waypoint";
    frames(20, 0.1f);
    EXPECT_TRUE(near(t.position(), {5, 0, 0}, 1e-4f));
}

TEST_F(Movers, PathMoverFacesTheWaypointItHeadsForAndKeepsItsSpeed) {
    PathMover& mover = path(false);
    Transform& t = mover.transform();
    frames(4, 0.1f);  // 2 m along the first leg, toward +Z
    EXPECT_TRUE(near(t.position(), {0, 0, 2}, 1e-4f));
    EXPECT_TRUE(near(t.forward(), {0, 0, 1}));
    // 12 frames make 6 m. The first leg is 5 m, so the last metre has to be spent on the second
    // leg in the same direction as the new facing.
    frames(8, 0.1f);  // 6 m in all: past A by 1 m toward B (+X)
    EXPECT_EQ(mover.currentWaypoint, 1);
    EXPECT_TRUE(near(t.position(), {1, 0, 5}, 1e-4f))
        << "the rest of a step carries past a waypoint";
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
}

TEST_F(Movers, LoopingPathMoverGoesRoundAgain) {
    PathMover& mover = path(true);
    std::vector<int> seen{mover.currentWaypoint};
    // 0.5 m a frame: A at 5 m, B at 10, C at 15, A again at 15 + sqrt(50), B, C at 32.1.
    for (int f = 0; f < 60; ++f) {
        frames(1, 0.1f);
        if (mover.currentWaypoint != seen.back()) seen.push_back(mover.currentWaypoint);
    }
    // The index names the waypoint being headed for, so it changes on arrival. 30 m includes the
    // second arrival at B, about 27.1 m, but not the second at C.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1, 2}));
    EXPECT_FALSE(mover.finished());
}

TEST_F(Movers, PathMoverTakesAWaypointWrittenAtRunTime) {
    PathMover& mover = path(false);
    frames(2, 0.1f);
    // After two frames the mover is at (0, 0, 1). Heading straight for C at (5, 0, 0) gives the
    // direction (5, 0, -1), with A and B left out.
    mover.currentWaypoint = 2;
    frames(1, 0.1f);
    EXPECT_TRUE(near(mover.transform().forward(), normalize(Vec3{5, 0, -1})));
    frames(40, 0.1f);
    EXPECT_TRUE(near(mover.transform().position(), {5, 0, 0}, 1e-4f));
    EXPECT_TRUE(mover.finished());
    // Finishing is not final: writing an earlier index after the end has to clear the finished
    // state on the next frame.
    mover.currentWaypoint = 0;
    frames(1, 0.1f);
    EXPECT_FALSE(mover.finished()) << "a new waypoint sets it going again";
}

TEST_F(Movers, PathMoverSkipsADestroyedWaypointAndIgnoresAnEmptyPath) {
    PathMover& mover = path(false);
    engine().world().destroy(&mover.waypoints[0]->game_object());
    frames(1, 0.1f);  // the waypoint goes at the end of this frame
    frames(1, 0.1f);
    EXPECT_EQ(mover.currentWaypoint, 1);
    // The first frame still moved toward A, to (0, 0, 0.5). From there B at (5, 0, 5) lies along
    // (5, 0, 4.5).
    EXPECT_TRUE(near(mover.transform().forward(), normalize(Vec3{5, 0, 4.5f})));

    GameObject& idle = object("Idle", {1, 2, 3});
    // No waypoints are added, so there is nothing to index and the mover must leave its object
    // alone.
    idle.add_component<PathMover>();
    frames(5, 0.1f);
    EXPECT_EQ(idle.transform().position(), (Vec3{1, 2, 3}));
}

// Zero means walking right up to the destination; a larger value ends the walk that far short of
// it.
struct ArriveCase {
    float stopping_distance;
};

TEST_F(Movers, NavAgentWalksOnTheGroundPlaneToItsDestinationAndStops) {
    for (ArriveCase c : {ArriveCase{0}, ArriveCase{1.5f}}) {
        GameObject& o = object("Agent", {0, 2, 0});
        auto& agent = o.add_component<NavAgent>();
        agent.speed = 4;
        agent.stoppingDistance = c.stopping_distance;
        agent.SetDestination({6, -3, 8});  // 10 m away on the ground plane
        // The distance is up to date as soon as the destination is set, before a frame has run.
        // Height is ignored: 6 across and 8 along give 10.
        EXPECT_FLOAT_EQ(agent.remainingDistance, 10);
        frames(10, 0.1f);
        // 1 s at 4 m/s along (0.6, 0, 0.8) gives (2.4, 3.2) on the ground, while y stays at the
        // agent's own 2.
        EXPECT_TRUE(near(o.transform().position(), {2.4f, 2, 3.2f}, 1e-4f));
        EXPECT_TRUE(near(o.transform().forward(), {0.6f, 0, 0.8f}));
        EXPECT_NEAR(agent.remainingDistance, 6, 1e-4f);
        EXPECT_FALSE(agent.has_arrived());

        frames(30, 0.1f);
        // For 1.5 this is (5.1, 2, 6.8). The 30 frames allow 12 m for the 6 m left, so the agent
        // would overshoot if it did not stop.
        const Vec3 stop = Vec3{6, 2, 8} - Vec3{0.6f, 0, 0.8f} * c.stopping_distance;
        EXPECT_TRUE(near(o.transform().position(), stop, 1e-4f)) << c.stopping_distance;
        EXPECT_NEAR(agent.remainingDistance, c.stopping_distance, 1e-4f);
        EXPECT_TRUE(agent.has_arrived());
        frames(10, 0.1f);
        EXPECT_TRUE(near(o.transform().position(), stop, 1e-4f)) << "stays stopped";
        engine().world().destroy(&o);
        frames(1);
    }
}

TEST_F(Movers, NavAgentHoldsWhileStoppedAndTakesADestinationByName) {
    GameObject& o = object("Agent");
    auto& agent = o.add_component<NavAgent>();
    agent.speed = 1;
    frames(5, 0.1f);
    EXPECT_EQ(o.transform().position(), Vec3{}) << "no destination: stands still";

    // The message carries a plain array of three numbers, which has to reach the method as a
    // position; the result of 1 shows that one receiver took it.
    EXPECT_EQ(o.send_message("SetDestination", Value(Value::Array{0, 0, -3})), 1);
    // Stopping holds the agent but keeps its destination, so the 3 m remain and clearing the flag
    // is enough to resume.
    agent.isStopped = true;
    frames(5, 0.1f);
    EXPECT_EQ(o.transform().position(), Vec3{});
    EXPECT_NEAR(agent.remainingDistance, 3, 1e-5f);
    agent.isStopped = false;
    frames(10, 0.1f);
    EXPECT_TRUE(near(o.transform().position(), {0, 0, -1}, 1e-4f));
    EXPECT_TRUE(near(o.transform().forward(), {0, 0, -1}));

    // Unlike stopping, this drops the destination, so the remaining distance reads 0 rather than
    // the 2 m that were left.
    agent.ResetPath();
    frames(10, 0.1f);
    EXPECT_TRUE(near(o.transform().position(), {0, 0, -1}, 1e-4f));
    EXPECT_EQ(agent.remainingDistance, 0);
}

TEST_F(Movers, PathMoverWithAnAgentSendsItRoundAndTheAgentsSpeedDecides) {
    PathMover& mover = path(true);
    GameObject& walker = mover.game_object();
    auto& agent = walker.add_component<NavAgent>();
    agent.speed = 5;
    mover.agent = Ref<NavAgent>(&agent);
    mover.speed = 100;  // not used: the agent walks
    frames(6, 0.1f);    // 3 m toward A at the agent's 5 m/s
    EXPECT_TRUE(near(walker.transform().position(), {0, 0, 3}, 1e-3f));
    EXPECT_EQ(mover.currentWaypoint, 0);
    frames(6, 0.1f);  // at A after 1 s, then on toward B
    EXPECT_EQ(mover.currentWaypoint, 1);
    // A takes 10 of the 12 frames, which leaves at most 1 m toward B; the bound is looser than
    // that.
    EXPECT_GT(walker.transform().position().x, 0.5f);

    // With the agent at speed 0, any movement would have to come from the mover's own speed of
    // 100.
    agent.speed = 0;  // held where it is, still heading for B
    const Vec3 held = walker.transform().position();
    frames(20, 0.1f);
    EXPECT_TRUE(near(walker.transform().position(), held, 1e-5f));
    EXPECT_EQ(mover.currentWaypoint, 1);

    agent.speed = 5;
    std::vector<int> seen{mover.currentWaypoint};
    for (int f = 0; f < 50; ++f) {  // 4 m to B, 5 m to C, 7.1 m to A, 5 m to B
        frames(1, 0.1f);
        if (mover.currentWaypoint != seen.back()) seen.push_back(mover.currentWaypoint);
    }
    // 50 frames give 25 m. The second arrival at B comes at about 21.1 m and C would need 26.1 m,
    // so the list ends with C as the goal.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1, 2})) << "round again: it loops";
    EXPECT_FALSE(mover.finished());
}

TEST_F(Movers, FrozenTimeHoldsMoversAndAgents) {
    PathMover& mover = path(false);
    GameObject& o = object("Agent");
    auto& agent = o.add_component<NavAgent>();
    agent.SetDestination({10, 0, 0});
    // Both have somewhere to go, so only the time scale can be what holds them.
    engine().time().set_time_scale(0);
    frames(20, 0.1f);
    EXPECT_EQ(mover.transform().position(), Vec3{});
    EXPECT_EQ(o.transform().position(), Vec3{});
}

}  // namespace
}  // namespace bw::test
