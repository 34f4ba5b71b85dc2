// The back key goes to the frontmost BackKey shown, clicks its button, and is used up.
#include "platform/ui/back_key.h"

#include <functional>

#include "tests/platform/ui/ui_fixture.h"

namespace bw::test {
namespace {

/// Counts, in its update, the back presses nothing used before it.
class BackWatcher : public Component {
public:
    int backs = 0;
    static void describe(Describe<BackWatcher>&) {}

protected:
    void update() override { backs += Input::of(engine()).back_pressed() ? 1 : 0; }
};

class BackKeyTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        types().add<BackWatcher>("BackWatcher");
        // The canvas clicks Pause; the dialog (drawn over it) clicks its Resume button; the
        // panel calls onBack. All shown at first but the panel.
        load_canvas(
            element("Pause", R"("anchor": [0, 0], "size": [40, 40])",
                    R"({"type": "Button", "onClick": [)" + note("pause") + "]}") +
                ", " +
                element("Dialog", R"("size": [300, 200])",
                        R"({"type": "BackKey", "button": {"ref": "/Canvas/Dialog/Resume"}})",
                        R"(, "children": [)" +
                            element("Resume", R"("size": [80, 30])",
                                    R"({"type": "Button", "onClick": [)" + note("resume") + "]}") +
                            "]") +
                ", " +
                element("Panel", R"("size": [100, 100])",
                        R"({"type": "BackKey", "onBack": [)" + note("panel") + "]}",
                        R"(, "active": false)"),
            R"(}, {"type": "BackKey", "button": {"ref": "/Canvas/Pause"}}, {"type": "BackWatcher")");
    }
    void back() {
        input().key_down("escape");
        frame();
        input().key_up("escape");
    }
    int watched() { return comp<BackWatcher>("/Canvas").backs; }
};

TEST_F(BackKeyTest, TheFrontmostBackKeyShownTakesThePress) {
    struct Step {
        const char* what;
        std::function<void()> before;
        std::vector<std::string> log;
    };
    const Step steps[] = {
        {"the dialog is in front of the canvas", [] {}, {"resume"}},
        {"the panel over the dialog", [this] { at("/Canvas/Panel").set_active(true); }, {"panel"}},
        {"a disabled BackKey counts for nothing",
         [this] { comp<BackKey>("/Canvas/Panel").set_enabled(false); },
         {"resume"}},
        {"the dialog's button cannot be pressed: the press is used all the same",
         [this] { comp<Button>("/Canvas/Dialog/Resume").interactable = false; },
         {}},
        {"the dialog hidden: the canvas's own",
         [this] { at("/Canvas/Dialog").set_active(false); },
         {"pause"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.before();
        Recorder::log().clear();
        const int before = watched();
        back();
        EXPECT_EQ(log(), s.log);
        EXPECT_EQ(watched(), before) << "an update after the UI sees the press as used";
    }
    // With no BackKey shown the press goes on to the game's updates.
    comp<BackKey>("/Canvas").set_enabled(false);
    Recorder::log().clear();
    back();
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(watched(), 1);
    // A press is seen once: the next frame has none.
    frame();
    EXPECT_EQ(watched(), 1);
}

}  // namespace
}  // namespace bw::test
