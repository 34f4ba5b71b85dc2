// The frame steps (fixed, per-frame, late) reach only the components whose type has code for
// them, in the order the components began running.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/core/core_fixture.h"

namespace bw::test {
namespace {

class NoSteps : public Component {
public:
    static void describe(Describe<NoSteps>&) {}
};

class UpdateOnly : public Component {
public:
    static void describe(Describe<UpdateOnly>&) {}

protected:
    void update() override {}
};

// Never registered itself. It is here so that LateDerived, which declares no step of its own, has
// one to inherit.
class LateBase : public Component {
protected:
    void late_update() override {}
};

class LateDerived : public LateBase {
public:
    static void describe(Describe<LateDerived>&) {}
};

class PrivateFixed : public Component {
public:
    static void describe(Describe<PrivateFixed>&) {}

private:
    void fixed_update() override {}
};

// Has no step code, yet the test expects all three flags to be set. When the answer is unknown,
// yes is the harmless one: it costs empty calls, while a wrong no would make a real step go
// missing.
class FinalNoSteps final : public Component {
public:
    static void describe(Describe<FinalNoSteps>&) {}
};

/// Logs each of its steps as "update a", "late a", "fixed a"; an update may enable another.
class Stepper : public Component {
public:
    std::string label;
    // Not owned, and followed on every update while set, so the test clears it once the effect has
    // been seen.
    Stepper* enable_on_update = nullptr;
    static void describe(Describe<Stepper>&) {}

protected:
    void fixed_update() override { events().push_back("fixed " + label); }
    void update() override {
        events().push_back("update " + label);
        if (enable_on_update) enable_on_update->set_enabled(true);
    }
    void late_update() override { events().push_back("late " + label); }
};

TEST(FrameSteps, TheTypeDescriptionSaysWhichStepsATypeHasCodeFor) {
    struct Case {
        const char* type;
        const TypeInfo& info;
        bool fixed, update, late;
    };
    const Case cases[] = {
        {"no steps", types().add<NoSteps>("NoSteps"), false, false, false},
        {"per-frame step only", types().add<UpdateOnly>("UpdateOnly"), false, true, false},
        {"late step from a base class", types().add<LateDerived>("LateDerived"), false, false,
         true},
        // An override the description cannot see counts as one.
        {"private fixed step", types().add<PrivateFixed>("PrivateFixed"), true, false, false},
        {"final class: cannot tell", types().add<FinalNoSteps>("FinalNoSteps"), true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.info.has_fixed_update, c.fixed);
        EXPECT_EQ(c.info.has_update, c.update);
        EXPECT_EQ(c.info.has_late_update, c.late);
    }
}

class FrameStepOrder : public EngineTest {
protected:
    // Each object also gets a component without steps ahead of its Stepper, so the expected logs
    // show that such components do not disturb the order. The label is assigned only after the
    // component has been added.
    Stepper& add(const char* name, const char* label) {
        types().add<Stepper>("Stepper");
        types().add<NoSteps>("NoSteps");
        GameObject& o = engine().world().create_object(name);
        o.add_component<NoSteps>();
        Stepper& s = o.add_component<Stepper>();
        s.label = label;
        return s;
    }
    std::string log_of_frame() {
        events().clear();
        // A frame exactly one fixed step long makes the fixed step run once per frame, so each log
        // holds one entry per running component and phase.
        frames(1, Time::kFixedStep);
        std::string out;
        for (const std::string& e : events())
            out += (out.empty() ? "" : ", ") + e;
        return out;
    }
};

TEST_F(FrameStepOrder, StepsGoInTheOrderComponentsBeganRunning) {
    Stepper& a = add("A", "a");
    Stepper& b = add("B", "b");
    Stepper& c = add("C", "c");
    EXPECT_EQ(log_of_frame(),
              "fixed a, fixed b, fixed c, update a, update b, update c, late a, late b, late c");
    // Takes b out of all three phases at once, while a and c keep their places.
    b.set_enabled(false);
    EXPECT_EQ(log_of_frame(), "fixed a, fixed c, update a, update c, late a, late c");
    // Enabling appends b at the end rather than giving back its old place, so the order becomes a,
    // c, b.
    b.set_enabled(true);
    EXPECT_EQ(log_of_frame(),
              "fixed a, fixed c, fixed b, update a, update c, update b, late a, late c, late b")
        << "enabled again, it runs after those that kept running";
    // Enabled by an update step: its late step runs in this frame, its update from the next.
    a.set_enabled(false);
    // The update phase does not pick up a component added while it runs, but the late phase that
    // follows does. That is why a appears only as "late a" here, and in all phases, in last place,
    // from the next frame.
    c.enable_on_update = &a;
    EXPECT_EQ(log_of_frame(), "fixed c, fixed b, update c, update b, late c, late b, late a");
    c.enable_on_update = nullptr;
    EXPECT_EQ(log_of_frame(),
              "fixed c, fixed b, fixed a, update c, update b, update a, late c, late b, late a");
    // Destruction is only requested here: b still takes part in every phase of the next frame and
    // is gone from the one after it.
    engine().world().destroy(&b.game_object());
    EXPECT_EQ(log_of_frame(),
              "fixed c, fixed b, fixed a, update c, update b, update a, late c, late b, late a")
        << "destroyed at the end of the frame";
    EXPECT_EQ(log_of_frame(), "fixed c, fixed a, update c, update a, late c, late a");
}

}  // namespace
}  // namespace bw::test
