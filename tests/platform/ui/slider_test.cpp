// Sliders: taking hold, dragging, events in order with their values.
#include "tests/platform/ui/ui_fixture.h"

namespace bw::test {
namespace {

using Log = std::vector<std::string>;

class SliderTest : public UiTest {
protected:
    // The track is x 200..600, y 230..250 at 800 x 480; the handle is 20 x 40.
    void load_slider(float value, bool interactable = true) {
        std::string slider = R"({"type": "Slider", "value": )" + std::to_string(value) +
                             R"(, "interactable": )" + (interactable ? "true" : "false") +
                             R"(, "handle": {"ref": "./Handle"}, "fill": {"ref": "./Fill"},
            "onPointerDown": [)" +
                             call("Down") + R"(], "onValueChanged": [)" + call("Changed") +
                             R"(], "onPointerUp": [)" + call("Up") + "]}";
        load_canvas(element(
            "Slider", R"("size": [400, 20])", R"({"type": "Image"}, )" + slider,
            R"(, "children": [)" +
                element("Fill", R"("size": [0, 20], "pivot": [0, 0.5])", R"({"type": "Image"})") +
                ", " + element("Handle", R"("size": [20, 40])", R"({"type": "Image"})") + "]"));
    }
    Slider& slider() { return comp<Slider>("/Canvas/Slider"); }
};

TEST_F(SliderTest, DraggingTheHandleRaisesPressValuesAndRelease) {
    load_slider(0.25f);
    input().touch(1, TouchPhase::began, 300, 240);  // the handle's centre
    input().touch(1, TouchPhase::moved, 400, 240);
    input().touch(1, TouchPhase::moved, 500, 245);
    input().touch(1, TouchPhase::ended, 500, 245);
    frame();
    EXPECT_EQ(log(), (Log{"down 0.25", "value 0.5", "value 0.75", "up 0.75"}));
    EXPECT_FLOAT_EQ(slider().value, 0.75f);
    EXPECT_FALSE(slider().is_held());
}

TEST_F(SliderTest, TakingTheHandleOffCentreDoesNotMoveTheValue) {
    load_slider(0.25f);
    input().touch(1, TouchPhase::began, 307, 225);
    frame();
    EXPECT_EQ(log(), (Log{"down 0.25"}));
    input().touch(1, TouchPhase::moved, 407, 300);  // off the track, still held
    frame();
    EXPECT_EQ(log(), (Log{"down 0.25", "value 0.5"}));
}

TEST_F(SliderTest, PressingTheTrackJumpsToThePointerAndDragsClampToTheEnds) {
    load_slider(0.25f);
    input().touch(1, TouchPhase::began, 560, 245);
    input().touch(1, TouchPhase::moved, 750, 245);
    input().touch(1, TouchPhase::moved, 20, 245);
    input().touch(1, TouchPhase::ended, 20, 245);
    frame();
    EXPECT_EQ(log(), (Log{"down 0.25", "value 0.9", "value 1", "value 0", "up 0"}));
}

TEST_F(SliderTest, HandleAndFillFollowTheValue) {
    load_slider(0.25f);
    EXPECT_FLOAT_EQ(rect("/Canvas/Slider/Handle").center().x, 300);
    EXPECT_FLOAT_EQ(rect("/Canvas/Slider/Fill").w, 100);
    slider().set_value(0.5f, false);
    EXPECT_FLOAT_EQ(rect("/Canvas/Slider/Handle").center().x, 400);
    EXPECT_FLOAT_EQ(rect("/Canvas/Slider/Fill").x, 200);
    EXPECT_FLOAT_EQ(rect("/Canvas/Slider/Fill").w, 200);
    EXPECT_TRUE(log().empty()) << "set_value without notify calls nothing";
}

TEST_F(SliderTest, SlideTakesHoldAtTheValueAndDragsToTheTarget) {
    struct Case {
        float from, to;
        Log expected;
    };
    for (const Case& c : {Case{0.25f, 0.6f, {"down 0.25", "value 0.6", "up 0.6"}},
                          Case{0.8f, 0.0f, {"down 0.8", "value 0", "up 0"}},
                          Case{0.5f, 0.5f, {"down 0.5", "up 0.5"}}}) {
        Recorder::log().clear();
        load_slider(c.from);
        ASSERT_TRUE(ui().slide(at("/Canvas/Slider"), c.to));
        frame();
        EXPECT_EQ(log(), c.expected) << c.from << " to " << c.to;
        EXPECT_NEAR(slider().value, c.to, 1e-6);
    }
    std::string error;
    EXPECT_FALSE(ui().slide(at("/Canvas/Slider"), 1.5f, &error));
}

TEST_F(SliderTest, ASliderThatIsNotInteractableIgnoresThePointer) {
    load_slider(0.25f, false);
    ASSERT_TRUE(ui().slide(at("/Canvas/Slider"), 0.9f));
    frame();
    EXPECT_TRUE(log().empty());
    EXPECT_FLOAT_EQ(slider().value, 0.25f);
}

}  // namespace
}  // namespace bw::test
