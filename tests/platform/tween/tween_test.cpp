/*
 * Runs moves along one local axis frame by frame and checks the position, the completion message
 * and whether the tween still counts as running. Each test starts tweens on objects from mover()
 * and mostly has them send "Ping" to a Probe from listener(), whose calls field counts the
 * messages. Frames of 0.25 s keep the sums exact: a move over 1 s ends in the fourth frame. The
 * later tests cover lost objects, tweens side by side, stopped time, hidden objects and a tween
 * started from a message.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include "platform/tween/tween_types.h"
#include "tests/platform/core/core_fixture.h"

namespace bw::test {
namespace {

class Tweening : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        register_tween_types();
    }
    // An object moved by tweens (under a parent, so local and world differ) and a listener.
    GameObject& mover() {
        World& w = engine().world();
        GameObject& parent = w.create_object("Rig");
        parent.transform().set_position({10, 0, 0});
        GameObject& o = w.create_object("Door", &parent.transform());
        // 0.3 has no exact float, so adding up start and distance need not give the end value
        // exactly. The equality checks on arrival therefore need the end value itself to be
        // written.
        o.transform().set_local_position({0.3f, 3, 4});
        return o;
    }
    // Puts the Probe on an object of its own, so that a test can destroy the listener and leave
    // the moved object alone.
    Probe& listener(const std::string& label = "listener") {
        Probe& p = engine().world().create_object(label).add_component<Probe>();
        p.label = label;
        return p;
    }
};

struct EaseCase {
    Ease ease;
    float at_quarter;  // progress after 0.25 s of a move over 1 s
};

// For in_out a quarter of the time gives 0.5 - 0.5 * cos(45 degrees), about 0.146. The door is
// then at 0.3 + 1.7 * 0.146, about 0.549, against 0.725 for linear.
const EaseCase kEases[] = {
    {Ease::linear, 0.25f},
    {Ease::in_out, 0.5f - 0.5f * std::cos(kPi * 0.25f)},
};

TEST_F(Tweening, MoveToReachesItsValueExactlyAtTheEndAndNotifiesOnce) {
    for (const EaseCase& c : kEases) {
        // Each easing gets a new door and a new listener, so the message count starts from 0
        // again.
        GameObject& door = mover();
        Probe& done = listener();
        TweenHandle h = Tween::move_local_x(door, 2.0f, 1.0f, &done.game_object(), "Ping", c.ease);
        const Vec3 start = door.transform().local_position();

        frames(1, 0.25f);
        EXPECT_NEAR(door.transform().local_position().x, 0.3f + 1.7f * c.at_quarter, 1e-5f);
        // Three quarters of the time have now passed. Linear stands at 1.575, still short of 2,
        // and no message may have gone out.
        frames(2, 0.25f);
        EXPECT_LT(door.transform().local_position().x, 2.0f);
        EXPECT_EQ(done.calls, 0);
        EXPECT_TRUE(h.is_running());

        frames(1, 0.25f);
        EXPECT_EQ(door.transform().local_position(), (Vec3{2.0f, start.y, start.z}))
            << "only local x moves, and it lands on the value exactly";
        EXPECT_FLOAT_EQ(door.transform().position().x, 12.0f);
        EXPECT_EQ(done.calls, 1);
        EXPECT_FALSE(h.is_running());

        // Once finished it no longer writes the position nor notifies again.
        door.transform().set_local_position({7, 0, 0});
        frames(4, 0.25f);
        EXPECT_EQ(door.transform().local_position().x, 7.0f);
        EXPECT_EQ(done.calls, 1);
    }
}

TEST_F(Tweening, CancelledTweenStopsWhereItIsAndSendsNothing) {
    GameObject& door = mover();
    Probe& done = listener();
    TweenHandle h = Tween::move_local_x(door, 2.0f, 1.0f, &done.game_object(), "Ping");
    frames(2, 0.25f);
    const float x = door.transform().local_position().x;
    h.cancel();
    EXPECT_FALSE(h.is_running());
    // Two seconds are twice the length of the move, so a tween still running would have reached 2
    // and sent its message.
    frames(8, 0.25f);
    EXPECT_EQ(door.transform().local_position().x, x);
    EXPECT_EQ(done.calls, 0);
    EXPECT_EQ(Tweens::of(engine()).running_count(), 0u);
}

TEST_F(Tweening, TweenOfADestroyedObjectEndsQuietly) {
    GameObject& door = mover();
    Probe& done = listener();
    TweenHandle h = Tween::move_local_x(door, 2.0f, 1.0f, &done.game_object(), "Ping");
    frames(1, 0.25f);
    // The tween is a quarter of the way along. From here on the checks use only the handle, the
    // listener and the running count, and no longer the door.
    engine().world().destroy(&door);
    frames(8, 0.25f);
    EXPECT_FALSE(h.is_running());
    EXPECT_EQ(done.calls, 0);
    EXPECT_EQ(Tweens::of(engine()).running_count(), 0u);
}

TEST_F(Tweening, TweenWhoseListenerIsGoneStillFinishes) {
    GameObject& door = mover();
    Probe& done = listener();
    Tween::move_local_x(door, 2.0f, 0.5f, &done.game_object(), "Ping");
    // The listener goes before the first frame, so the tween has nobody to tell when it ends. It
    // must still write its last value.
    engine().world().destroy(&done.game_object());
    frames(4, 0.25f);
    EXPECT_EQ(door.transform().local_position().x, 2.0f);
}

TEST_F(Tweening, SeveralTweensRunAtOnceAndEachNotifiesWhenItEnds) {
    struct Move {
        float to, seconds;
        int frames_to_end;  // at 0.25 s a frame
    };
    // Frames to the end are seconds / 0.25, so 0.5 s is 2 frames, 1.5 s is 6 and 1 s is 4. The
    // ends fall in different frames and out of list order.
    const Move moves[] = {{1, 0.5f, 2}, {-3, 1.5f, 6}, {5, 1.0f, 4}};
    std::vector<GameObject*> doors;
    std::vector<Probe*> done;
    for (const Move& m : moves) {
        doors.push_back(&mover());
        done.push_back(&listener());
        Tween::move_local_x(*doors.back(), m.to, m.seconds, &done.back()->game_object(), "Ping");
    }
    // A second tween of the same object on another axis runs alongside.
    Tween::move_local_z(*doors[0], 0.0f, 1.0f);
    // The counts are checked after each frame, so a message that came early, late or twice would
    // show. The z move ends in frame 4 and must still be at its value after frame 6.
    for (int f = 1; f <= 6; ++f) {
        frames(1, 0.25f);
        for (size_t i = 0; i < doors.size(); ++i) {
            const bool ended = f >= moves[i].frames_to_end;
            EXPECT_EQ(done[i]->calls, ended ? 1 : 0) << "move " << i << " frame " << f;
            if (ended) {
                EXPECT_EQ(doors[i]->transform().local_position().x, moves[i].to);
            }
        }
    }
    EXPECT_EQ(doors[0]->transform().local_position().z, 0.0f);
}

TEST_F(Tweening, TimeScaleZeroFreezesTweens) {
    GameObject& door = mover();
    Probe& done = listener();
    Tween::move_local_x(door, 2.0f, 1.0f, &done.game_object(), "Ping", Ease::linear);
    frames(2, 0.25f);
    engine().time().set_time_scale(0);
    // At normal speed this would be 25 s. The door has to stay halfway, at 0.3 + 1.7 * 0.5 = 1.15,
    // and the last two frames then finish the move.
    frames(100, 0.25f);
    EXPECT_FLOAT_EQ(door.transform().local_position().x, 1.15f);
    EXPECT_EQ(done.calls, 0);
    engine().time().set_time_scale(1);
    frames(2, 0.25f);
    EXPECT_EQ(door.transform().local_position().x, 2.0f);
    EXPECT_EQ(done.calls, 1);
}

TEST_F(Tweening, InactiveObjectWaitsAndCarriesOnWhenShownAgain) {
    GameObject& door = mover();
    Tween::move_local_x(door, 2.0f, 1.0f, nullptr, {}, Ease::linear);
    frames(1, 0.25f);
    door.set_active(false);
    // The door is hidden for 2 s, longer than the whole move, yet stays at 0.3 + 1.7 * 0.25 =
    // 0.725. The next frame after it is shown goes on to 1.15, so hidden time is not counted.
    frames(8, 0.25f);
    EXPECT_FLOAT_EQ(door.transform().local_position().x, 0.725f);
    door.set_active(true);
    frames(1, 0.25f);
    EXPECT_FLOAT_EQ(door.transform().local_position().x, 1.15f);
}

// Starts a tween from its own update and chains another one from the completion message.
class Shuttle : public Component {
public:
    int arrivals = 0;
    float started_at_x = -1;
    static void describe(Describe<Shuttle>& d) { d.method("Arrived", &Shuttle::Arrived); }
    void Arrived() {
        ++arrivals;
        // Only the first arrival starts the way back. The return sends the same message, so
        // without this test each arrival would start another tween.
        if (arrivals == 1)
            Tween::move_local_x(game_object(), 0.0f, 0.5f, &game_object(), "Arrived");
    }

protected:
    void update() override {
        // The starting value -1 means that no tween has been started. The object begins at x 0, so
        // the first update stores 0 and later updates return here.
        if (started_at_x >= 0) return;
        started_at_x = transform().local_position().x;
        Tween::move_local_x(game_object(), 1.0f, 0.5f, &game_object(), "Arrived", Ease::linear);
    }
};

TEST_F(Tweening, TweenStartedDuringAFrameMovesFromTheNextAndMayChainFromItsMessage) {
    types().add<Shuttle>("Shuttle");
    Shuttle& s = engine().world().create_object("Shuttle").add_component<Shuttle>();
    frames(1, 0.25f);
    EXPECT_EQ(s.transform().local_position().x, 0.0f) << "started in this frame's update";
    frames(1, 0.25f);
    EXPECT_FLOAT_EQ(s.transform().local_position().x, 0.5f);
    frames(1, 0.25f);
    EXPECT_EQ(s.transform().local_position().x, 1.0f);
    EXPECT_EQ(s.arrivals, 1);
    // The way back takes 0.5 s, which is two frames, so three leave one to spare. Arrivals stop at
    // 2.
    frames(3, 0.25f);
    EXPECT_EQ(s.transform().local_position().x, 0.0f);
    EXPECT_EQ(s.arrivals, 2);
}

}  // namespace
}  // namespace bw::test
