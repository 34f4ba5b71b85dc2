// The scenario runner's `contact` command, and triggers that fire by themselves when a
// scenario moves bodies into them.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_system.h"
#include "testing/scenario_parser.h"
#include "testing/scenario_runner.h"
#include "tests/support/contact_recorder.h"

namespace bw::test {
namespace {

// Fixture whose tests drive the game through scripts. Each test gets a new Engine with the Trigger
// scene loaded, and reads the outcome from the runner's summary, its printed report and the
// recorders on three of the scene's objects.
class ScenarioContact : public ::testing::Test {
protected:
    void SetUp() override {
        register_physics_types();
        ContactRecorder::add_type();
        debug_log().set_echo(false);
        engine_ = std::make_unique<Engine>(BW_SOURCE_DIR "/tests/assets/physics");
        std::string e;
        ASSERT_TRUE(engine_->scenes().read_build_order(&e)) << e;
        engine_->add(std::make_unique<Physics>(*engine_));
        // The load has to come before the loop below: it looks the objects up by path in the
        // loaded world and uses the result without a null check.
        run("load Trigger");
        for (const char* path : {"/Ball", "/Ball/Shell", "/Gate"})
            engine_->world().find_path(path)->add_component<ContactRecorder>();
    }

    /// Runs a script; returns what it printed.
    std::string run(const std::string& text) {
        // The streamed message is built only when the check fails, so front() is not reached on an
        // empty error list.
        scenario::ParseResult parsed = scenario::parse_scenario(text, "test.scn");
        EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.front().message;
        std::ostringstream out;
        // The runner lives for one call but the engine stays, so object state and recorder counts
        // carry over to the next run(), while last_ holds just the latest summary.
        ScenarioRunner runner(*engine_, out);
        last_ = runner.run(parsed.commands);
        return out.str();
    }
    // The path must name an object that carries a recorder, since both lookups are dereferenced
    // unchecked.
    ContactRecorder& recorder(const char* path) {
        return *engine_->world().find_path(path)->get_component<ContactRecorder>();
    }

    std::unique_ptr<Engine> engine_;
    ScenarioRunner::Summary last_;
};

struct ContactCase {
    const char* command;
    // A pointer to member lets one loop check a different counter for each row.
    int ContactRecorder::*counter;
};

TEST_F(ScenarioContact, DeliversExactlyOneCallbackOfTheNamedKind) {
    const ContactCase cases[] = {
        {"contact enter /Gate /Ball/Shell", &ContactRecorder::enters},
        {"contact stay /Gate /Ball/Shell", &ContactRecorder::stays},
        {"contact exit /Gate /Ball/Shell", &ContactRecorder::exits},
        {"contact collide /Gate /Ball/Shell", &ContactRecorder::collisions},
    };
    for (const ContactCase& c : cases) {
        ContactRecorder& gate = recorder("/Gate");
        // The gate keeps its counts from row to row, so they are compared with their values before
        // the command: by the fourth row the log holds three entries and must grow to four.
        int before = gate.*c.counter;
        size_t logged = gate.log.size();
        std::string out = run(c.command);
        EXPECT_EQ(last_.failed, 0) << c.command << "\n" << out;
        EXPECT_EQ(gate.*c.counter, before + 1) << c.command;
        EXPECT_EQ(gate.log.size(), logged + 1) << c.command << ": one callback only";
        EXPECT_EQ(gate.lastOther, "Shell");
        EXPECT_EQ(recorder("/Ball/Shell").log.size(), 0u) << "the other side hears nothing";
    }
}

// Shell holds the collider and its parent Ball the rigid body, so one command must raise both
// counters, while the gate named as the other side stays at 0.
TEST_F(ScenarioContact, ContactOnAChildColliderReachesItsRigidBodysObjectToo) {
    std::string out = run("contact enter /Ball/Shell /Gate");
    EXPECT_EQ(last_.failed, 0) << out;
    EXPECT_EQ(recorder("/Ball/Shell").enters, 1);
    EXPECT_EQ(recorder("/Ball").enters, 1);
    EXPECT_EQ(recorder("/Gate").enters, 0);
}

TEST_F(ScenarioContact, OtherWithoutAColliderOrMissingIsAnErrorOfThatLine) {
    // Two failures show that the first bad line does not end the run.
    std::string out = run("contact enter /Gate /Ball\ncontact exit /Gate /Nowhere\n");
    EXPECT_EQ(last_.failed, 2);
    EXPECT_NE(out.find("line 1: error: contact enter /Gate /Ball: /Ball has no Collider"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("line 2: error: contact exit /Gate /Nowhere: no object /Nowhere"),
              std::string::npos)
        << out;
    EXPECT_EQ(recorder("/Gate").log.size(), 0u);
}

TEST_F(ScenarioContact, TriggersFireByThemselvesWhenTheScenarioMovesABodyThrough) {
    // At 5 units a second the ball covers about 3.5 units in 0.7 seconds, inside the gate, and
    // about 10 after two seconds, past it. Moving it back must then count as a second enter.
    std::string out =
        run("call /Ball Rigidbody.set_velocity [0, 0, 5]\n"
            "wait 0.7\n"
            "expect field /Gate ContactRecorder.enters 1\n"
            "expect field /Gate ContactRecorder.exits 0\n"
            "wait 1.3\n"
            "expect field /Gate ContactRecorder.exits 1\n"
            "expect field /Ball ContactRecorder.enters 1\n"
            "expect field /Gate ContactRecorder.stays >15\n"
            "move /Ball 0 1 0\n"
            "frame 3\n"
            "expect field /Gate ContactRecorder.enters 2\n");
    EXPECT_EQ(last_.failed, 0) << out;
    // Six is the number of expect lines above, so none was skipped.
    EXPECT_EQ(last_.passed, 6) << out;
}

}  // namespace
}  // namespace bw::test
