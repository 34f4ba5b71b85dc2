// Buttons: clicks, interactability, covering elements and what takes the pointer.
#include "tests/platform/ui/ui_fixture.h"

namespace bw::test {
namespace {

// Elements given this layout lie exactly over one another, so the order alone decides which is in
// front. The centre is at (400, 240), which makes the rectangle x 300..500 and y 190..290.
const std::string kCentre = R"("anchor": [0.5, 0.5], "pos": [0, 0], "size": [200, 100])";

// Builds the JSON of a button that logs "click " and its name, so the log tells which of several
// stacked buttons was clicked.
std::string button(const std::string& name, bool interactable = true) {
    return element(name, kCentre,
                   R"({"type": "Image"}, {"type": "Button", "interactable": )" +
                       std::string(interactable ? "true" : "false") + R"(, "onClick": [)" +
                       note("click " + name) + "]}");
}

TEST_F(UiTest, ClickCallsOnClickOnlyOnAnInteractableButton) {
    struct Case {
        bool interactable;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{true, {"click A"}}, Case{false, {}}}) {
        // The log is shared by the cases, so it is emptied before each one.
        Recorder::log().clear();
        load_canvas(button("A", c.interactable));
        // click() returns true for the disabled button as well: it tells that the pointer could be
        // sent, not that onClick ran. Only the log shows that.
        ASSERT_TRUE(ui().click(at("/Canvas/A")));
        frame();
        EXPECT_EQ(log(), c.expected) << "interactable " << c.interactable;
    }
}

TEST_F(UiTest, ClickGoesToTheFrontElementAtThePointer) {
    struct Case {
        const char* what;
        std::string front;  // placed after A, over it
        std::vector<std::string> expected;
    };
    // An Image stops the pointer unless raycastTarget is false, while a Text without that setting
    // lets it through. A button that is not interactable still takes the click, so nothing reaches
    // A behind it.
    const Case cases[] = {
        {"a button in front", button("B"), {"click B"}},
        {"a blocking panel in front", element("P", kCentre, R"({"type": "Image"})"), {}},
        {"a see-through image in front",
         element("P", kCentre, R"({"type": "Image", "raycastTarget": false})"),
         {"click A"}},
        {"a label in front",
         element("L", kCentre, R"({"type": "Text", "text": "hi"})"),
         {"click A"}},
        {"an inactive button in front",
         element("B", kCentre, R"({"type": "Button", "onClick": [)" + note("click B") + "]}",
                 R"(, "active": false)"),
         {"click A"}},
        {"a button in front that is not interactable", button("B", false), {}},
    };
    for (const Case& c : cases) {
        Recorder::log().clear();
        load_canvas(button("A") + ", " + c.front);
        // The click is aimed at the place of A, and whatever lies in front there may take it. It
        // returns true in each case, even where nothing gets logged.
        ASSERT_TRUE(ui().click(at("/Canvas/A")));
        frame();
        EXPECT_EQ(log(), c.expected) << c.what;
    }
}

TEST_F(UiTest, APressOnAChildGoesToTheButtonItBelongsTo) {
    load_canvas(element(
        "A", kCentre, R"({"type": "Button", "onClick": [)" + note("click A") + "]}",
        R"(, "children": [)" +
            element("Label", kCentre, R"({"type": "Text", "text": "Go", "raycastTarget": true})") +
            "]"));
    // hit() is asked directly below with no frame run in between, so the positions are brought up
    // to date first.
    ui().layout();
    // The label asks for the pointer with raycastTarget, so the hit is the label itself and not
    // its parent. The click then has to go up from the label to the Button on A.
    EXPECT_EQ(ui().hit({400, 240}), &at("/Canvas/A/Label"));
    ASSERT_TRUE(ui().click(at("/Canvas/A/Label")));
    frame();
    EXPECT_EQ(log(), std::vector<std::string>{"click A"});
}

TEST_F(UiTest, AClickIsAPressAndAReleaseOnTheSameButton) {
    std::string a = element("A", R"("anchor": [0.25, 0.5], "size": [100, 100])",
                            R"({"type": "Button", "onClick": [)" + note("click A") + "]}");
    std::string b = element("B", R"("anchor": [0.75, 0.5], "size": [100, 100])",
                            R"({"type": "Button", "onClick": [)" + note("click B") + "]}");
    load_canvas(a + ", " + b);
    // A at x 150..250, B at x 550..650.
    input().touch(1, TouchPhase::began, 200, 240);
    frame();
    EXPECT_TRUE(comp<Button>("/Canvas/A").is_pressed());
    // The colour changes in the very frame that handles the press, with no gradual passage.
    EXPECT_EQ(comp<Button>("/Canvas/A").tint(), comp<Button>("/Canvas/A").pressedColor);
    input().touch(1, TouchPhase::moved, 600, 240);
    // The finger is now over B, but the press began on A. B gets no click because it was never
    // pressed, and A gets none because the release was elsewhere.
    input().touch(1, TouchPhase::ended, 600, 240);
    frame();
    EXPECT_TRUE(log().empty()) << "released over another button";
    EXPECT_FALSE(comp<Button>("/Canvas/A").is_pressed());

    // Dragged off and back again: still a click.
    input().touch(2, TouchPhase::began, 200, 240);
    input().touch(2, TouchPhase::moved, 600, 240);
    input().touch(2, TouchPhase::moved, 210, 250);
    // The whole gesture is handled in one frame, so its events must be taken in order. The release
    // at (210, 250) lies inside A, and the detour over B does not end the press.
    input().touch(2, TouchPhase::ended, 210, 250);
    frame();
    EXPECT_EQ(log(), std::vector<std::string>{"click A"});
}

TEST_F(UiTest, CodeListenersRunAfterTheAuthoredCallsAndOnlyOnAClick) {
    load_canvas(button("A"));
    Button& b = comp<Button>("/Canvas/A");
    b.add_listener([] { Recorder::log().push_back("listener 1"); });
    // This listener adds another one while the listeners are being called. The new one must not
    // run in the same click, which is why the log below ends with "listener 2".
    b.add_listener([&] {
        Recorder::log().push_back("listener 2");
        b.add_listener([] { Recorder::log().push_back("added while clicking"); });
    });
    b.add_listener({});  // an empty listener is not kept
    EXPECT_EQ(b.listener_count(), 2);
    ASSERT_TRUE(ui().click(at("/Canvas/A")));
    frame();
    EXPECT_EQ(log(), (std::vector<std::string>{"click A", "listener 1", "listener 2"}));

    Recorder::log().clear();
    b.interactable = false;
    // The click is again accepted and has no effect, for the authored call and for the listeners
    // alike.
    ASSERT_TRUE(ui().click(at("/Canvas/A")));
    frame();
    EXPECT_TRUE(log().empty()) << "a button that is not interactable calls no listener";

    b.interactable = true;
    b.remove_all_listeners();
    ASSERT_TRUE(ui().click(at("/Canvas/A")));
    frame();
    EXPECT_EQ(log(), std::vector<std::string>{"click A"}) << "the authored onClick stays";
}

TEST_F(UiTest, TheMouseClicksAsAFingerDoes) {
    load_canvas(button("A"));
    input().pointer_move(10, 10);
    // The first move ends outside the button and this one on its centre, so the press that follows
    // must use the latest position.
    input().pointer_move(400, 240);
    input().pointer_button(true);
    frame();
    EXPECT_TRUE(log().empty()) << "no click before the release";
    input().pointer_button(false);
    frame();
    EXPECT_EQ(log(), std::vector<std::string>{"click A"});
    input().pointer_button(true, 1);  // the right button does not work the UI
    input().pointer_button(false, 1);
    frame();
    // The log was not emptied, so the one entry is still the click of the left button.
    EXPECT_EQ(log().size(), 1u);
}

TEST_F(UiTest, ClickBindingsShowAndHidePanels) {
    // The two bindings differ only in the argument, false to hide the panel and true to show it.
    std::string close =
        R"({"target": {"ref": "/Canvas/Panel"}, "type": "GameObject", "method": "SetActive", "arg": false})";
    std::string open =
        R"({"target": {"ref": "/Canvas/Panel"}, "type": "GameObject", "method": "SetActive", "arg": true})";
    load_canvas(element("Open", R"("anchor": [0.1, 0.1], "size": [50, 50])",
                        R"({"type": "Button", "onClick": [)" + open + "]}") +
                ", " +
                element("Panel", kCentre, R"({"type": "Image"})",
                        R"(, "active": false, "children": [)" +
                            element("Close", R"("size": [40, 40])",
                                    R"({"type": "Button", "onClick": [)" + close + "]}") +
                            "]"));
    std::string error;
    // Close can be found by its path although its panel is inactive, but a pointer cannot be sent
    // to it. The call returns false and gives the reason instead of pressing at that place.
    EXPECT_FALSE(ui().click(at("/Canvas/Panel/Close"), &error));
    EXPECT_NE(error.find("is not shown"), std::string::npos) << error;
    // Open is centred at x 80, well clear of the panel at x 300..500, so the panel does not cover
    // it.
    ASSERT_TRUE(ui().click(at("/Canvas/Open")));
    frame();
    EXPECT_TRUE(at("/Canvas/Panel").active_in_hierarchy());
    ASSERT_TRUE(ui().click(at("/Canvas/Panel/Close")));
    frame();
    EXPECT_FALSE(at("/Canvas/Panel").active_in_hierarchy());
}

TEST_F(UiTest, AHigherSortingOrderCanvasIsInFront) {
    // Both buttons share one rectangle on two canvases. Top is listed first, so if the later one
    // were in front, as within a single canvas, A would get the click. Only the sorting order puts
    // B there. The scene is written out whole, Recorder included, because load_canvas is not used.
    write("scenes/T.json", R"({"objects": [
        {"name": "Rec", "components": [{"type": "Recorder"}]},
        {"name": "Top", "components": [{"type": "Canvas", "sortingOrder": 1}],
         "children": [)" + button("B") +
                               R"(]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                               button("A") + "]}]}");
    std::string e;
    ASSERT_TRUE(engine().scenes().load_now("T", &e)) << e;
    frame();
    ASSERT_TRUE(ui().click(at("/Canvas/A")));
    frame();
    EXPECT_EQ(log(), std::vector<std::string>{"click B"});
}

TEST_F(UiTest, SyntheticPointersNeedAnObjectShownOnACanvas) {
    load_canvas(button("A"));
    // Created directly in the world with no parent, so there is no canvas above it on which to
    // point at it.
    GameObject& loose = engine().world().create_object("Loose");
    std::string error;
    EXPECT_FALSE(ui().click(loose, &error));
    EXPECT_NE(error.find("not under a canvas"), std::string::npos) << error;
    // No press came before this, so there is no finger to lift. Like the other two calls it
    // returns false and puts its reason in the string.
    EXPECT_FALSE(ui().release(at("/Canvas/A"), &error));
    EXPECT_NE(error.find("no finger is down"), std::string::npos) << error;
    // A is shown and can be clicked, but it carries a Button and not a Slider.
    EXPECT_FALSE(ui().slide(at("/Canvas/A"), 0.5f, &error));
    EXPECT_NE(error.find("no Slider"), std::string::npos) << error;
}

TEST_F(UiTest, VisibleIsActiveUnderAnEnabledCanvasWithSomethingDrawn) {
    load_canvas(
        element("Shown", kCentre, R"({"type": "Image"})") + ", " +
        element("Clear", kCentre, R"({"type": "Image", "color": [1, 1, 1, 0]})") + ", " +
        element("Empty", kCentre, R"({"type": "Image", "fillMethod": "radial", "fillAmount": 0})") +
        ", " + element("FadedText", kCentre, R"({"type": "Text", "color": [0, 0, 0, 0]})") + ", " +
        element("Group", kCentre) + ", " +
        element("Off", kCentre, R"({"type": "Image"})", R"(, "active": false)"));
    GameObject& loose = engine().world().create_object("Loose");
    struct Case {
        const char* path;
        bool expected;
    };
    // An alpha of 0 or a fill of 0 makes an element count as not visible. Group has no component
    // that draws, and still counts as visible because it is active on the canvas.
    for (const Case& c : {Case{"/Canvas/Shown", true}, Case{"/Canvas/Clear", false},
                          Case{"/Canvas/Empty", false}, Case{"/Canvas/FadedText", false},
                          Case{"/Canvas/Group", true}, Case{"/Canvas/Off", false}}) {
        EXPECT_EQ(ui().visible(at(c.path)), std::optional<bool>(c.expected)) << c.path;
    }
    // Without a canvas there is no yes or no to give, so the result is empty, which differs from
    // the false of a hidden element.
    EXPECT_EQ(ui().visible(loose), std::nullopt);
    // Shown itself is unchanged and still active. Disabling its canvas is enough to turn the
    // answer to false.
    comp<Canvas>("/Canvas").set_enabled(false);
    EXPECT_EQ(ui().visible(at("/Canvas/Shown")), std::optional<bool>(false));
}

}  // namespace
}  // namespace bw::test
