// Layout: rect placement, nesting, canvas scaling with the screen, grids, scene fields.
#include "platform/services/services.h"
#include "tests/platform/ui/ui_fixture.h"

namespace bw::test {
namespace {

// place() takes the anchor box inside the parent, adds the scaled size to it, and sets the result
// so that its pivot lies on the same fraction of the anchor box, shifted by the scaled pos. Here y
// grows downwards. For "bottom-right corner" the anchor point is (500, 250), pos moves it to (490,
// 230), and pivot (1, 1) puts the box's far corner there, so its origin is (390, 180).
TEST(RectPlacement, AnchorPivotPosAndSizePlaceTheBoxInItsParent) {
    const ScreenRect parent{100, 50, 400, 200};
    struct Case {
        const char* what;
        RectAnchor anchor;
        Vec2 pos, size, pivot;
        float scale;
        ScreenRect expected;
    };
    // A point anchor makes size the whole box, while a stretched anchor makes it a difference from
    // the parent: 400 x 200 with size (-20, -40) gives 380 x 160. Scale multiplies pos and size
    // but not the parent, so "scaled twice" has x = 300 + 10 * 2 - 200 / 2 = 220. A sum below zero
    // is held at zero, which leaves x at the anchor's 300.
    const Case cases[] = {
        {"centred",
         {{0.5f, 0.5f}, {0.5f, 0.5f}},
         {0, 0},
         {100, 50},
         {0.5f, 0.5f},
         1,
         {250, 125, 100, 50}},
        {"top-left corner", {{0, 0}, {0, 0}}, {10, 20}, {100, 50}, {0, 0}, 1, {110, 70, 100, 50}},
        {"bottom-right corner",
         {{1, 1}, {1, 1}},
         {-10, -20},
         {100, 50},
         {1, 1},
         1,
         {390, 180, 100, 50}},
        {"stretched with an inset",
         {{0, 0}, {1, 1}},
         {0, 0},
         {-20, -40},
         {0.5f, 0.5f},
         1,
         {110, 70, 380, 160}},
        {"stretched across",
         {{0, 0.5f}, {1, 0.5f}},
         {0, 0},
         {0, 30},
         {0.5f, 0.5f},
         1,
         {100, 135, 400, 30}},
        {"scaled twice",
         {{0.5f, 0.5f}, {0.5f, 0.5f}},
         {10, 0},
         {100, 50},
         {0.5f, 0.5f},
         2,
         {220, 100, 200, 100}},
        {"negative size stops at zero",
         {{0.5f, 0.5f}, {0.5f, 0.5f}},
         {0, 0},
         {-5, 10},
         {0.5f, 0.5f},
         1,
         {300, 145, 0, 10}},
    };
    for (const Case& c : cases) {
        RectTransform rt;
        rt.anchor = c.anchor;
        rt.pos = c.pos;
        rt.size = c.size;
        rt.pivot = c.pivot;
        // Exact comparison works because these inputs and results are whole numbers or halves,
        // which floats hold without rounding.
        EXPECT_EQ(rt.place(parent, c.scale), c.expected) << c.what;
    }
}

// Each rect is resolved against the box already placed for its parent, so a wrong parent shows up
// in all its descendants. The numbers assume the 800 x 480 screen, where the canvas scale is 1.
TEST_F(UiTest, NestedRectsPlaceChildrenInTheirParentsBox) {
    load_canvas(element(
        "Panel", R"("anchor": [0, 0, 1, 1], "size": [-40, -80])", "",
        R"(, "children": [)" +
            element("Corner",
                    R"("anchor": [0, 0], "pivot": [0, 0], "pos": [5, 5], "size": [10, 10])") +
            R"(, {"name": "Group", "children": [)" +
            element("Inner", R"("anchor": [1, 1], "pivot": [1, 1], "size": [30, 20])") + "]}]"));
    // The panel covers the canvas with 40 and 80 pixels taken off its width and height. The
    // default pivot splits that evenly between the sides, hence x = 20 and y = 40.
    EXPECT_EQ(rect("/Canvas/Panel"), (ScreenRect{20, 40, 760, 400}));
    EXPECT_EQ(rect("/Canvas/Panel/Corner"), (ScreenRect{25, 45, 10, 10}));
    EXPECT_EQ(rect("/Canvas/Panel/Group"), rect("/Canvas/Panel")) << "no Rect: fills its parent";
    // The group passes the panel's box on, so the anchor is the panel's lower right corner (780,
    // 440), less the 30 x 20 size.
    EXPECT_EQ(rect("/Canvas/Panel/Group/Inner"), (ScreenRect{750, 420, 30, 20}));
}

// One factor serves both axes. Separate factors for width and height would stretch buttons and
// shift their edges relative to the art, so the test checks aspect, hit points and edge margins on
// screens of different shapes.
TEST_F(UiTest, TheCanvasScalesUniformlySoHitAreasKeepTheirShape) {
    load_canvas(
        element("Middle", R"("pos": [100, -50], "size": [80, 40])",
                R"({"type": "Button", "onClick": [)" + note("middle") + "]}") +
        ", " +
        element("Corner",
                R"("anchor": [1, 1], "pivot": [1, 1], "pos": [-10, -10], "size": [100, 50])",
                R"({"type": "Button", "onClick": [)" + note("corner") + "]}"));
    // The expected scale is the smaller of w / 800 and h / 480. 1920 x 1080 gives min(2.4, 2.25) =
    // 2.25, limited by height; 1280 x 1024 gives min(1.6, 2.13) = 1.6, limited by width.
    struct Screen {
        int w, h;
        float scale;
    };
    for (const Screen& s :
         {Screen{800, 480, 1}, Screen{1920, 1080, 2.25f}, Screen{1280, 1024, 1.6f}}) {
        engine().set_screen_size(s.w, s.h);
        const float sw = static_cast<float>(s.w), sh = static_cast<float>(s.h);
        // Changing the screen size is followed by layout() before scale() is read, so that the
        // scale belongs to the new size.
        ui().layout();
        EXPECT_FLOAT_EQ(ui().scale(), s.scale) << s.w << "x" << s.h;
        ScreenRect m = rect("/Canvas/Middle");
        EXPECT_FLOAT_EQ(m.w / m.h, 2.0f) << "aspect kept at " << s.w << "x" << s.h;
        // The anchor point stays at the true screen centre, and only the pos of (100, -50) is
        // scaled. At 1920 x 1080 that is (960 + 225, 540 - 112.5).
        Vec2 centre{sw * 0.5f + 100 * s.scale, sh * 0.5f - 50 * s.scale};
        // The same reference-space points hit or miss at every screen size.
        struct Probe {
            Vec2 offset;  // reference pixels from the button's centre
            bool hits;
        };
        // The button is 80 x 40, so its half size is 40 x 20. The probes sit one reference pixel
        // inside or outside those edges, which catches even a small error in scale or position.
        for (const Probe& p :
             {Probe{{0, 0}, true}, Probe{{39, 19}, true}, Probe{{-39, -19}, true},
              Probe{{41, 0}, false}, Probe{{0, 21}, false}, Probe{{-41, -21}, false}}) {
            Vec2 at_screen = centre + p.offset * s.scale;
            // hit() is compared by address with the button's object, so a hit on another object
            // also counts as a miss for this button.
            EXPECT_EQ(ui().hit(at_screen) == &at("/Canvas/Middle"), p.hits)
                << s.w << "x" << s.h << " offset " << p.offset.x << "," << p.offset.y;
        }
        ScreenRect c = rect("/Canvas/Corner");
        // The margin to the screen edge scales too: at 2.25 the corner button ends 22.5 screen
        // pixels from the right and bottom edges, not 10.
        EXPECT_FLOAT_EQ(c.right(), sw - 10 * s.scale);
        EXPECT_FLOAT_EQ(c.bottom(), sh - 10 * s.scale);
        EXPECT_FLOAT_EQ(c.w, 100 * s.scale);
        EXPECT_FLOAT_EQ(c.h, 50 * s.scale);

        // The recorder's log is shared and the canvas is loaded once for all sizes, so earlier
        // clicks must be dropped for the comparison to see only this one.
        Recorder::log().clear();
        // A point two reference pixels inside the upper right corner of the button shows that a
        // real press works at the edge, not just in the middle.
        Vec2 edge = centre + Vec2{38, -18} * s.scale;
        input().touch(1, TouchPhase::began, edge.x, edge.y);
        input().touch(1, TouchPhase::ended, edge.x, edge.y);
        // The touches are only fed in above; the click is looked for after a frame has run.
        frame();
        EXPECT_EQ(log(), std::vector<std::string>{"middle"}) << s.w << "x" << s.h;
    }
}

// The object's own transform is applied on top of the rect placement. Position is in reference
// pixels with +y up, the opposite of the rect's pos, and scale works about the pivot. Children
// inherit both, and the z values change nothing in the boxes.
TEST_F(UiTest, TransformMovesAndScalesThePlacedBoxAndWhatIsInsideIt) {
    // At 800 x 480 one reference pixel is one screen pixel; at 1600 x 960 it is two.
    load_canvas(element("Banner", R"("anchor": [0.5, 0.5], "size": [200, 100])", "",
                        R"(, "children": [)" +
                            element("Corner", R"("anchor": [0, 0], "pivot": [0, 0], "pos": [10, 10],
                                                 "size": [20, 20])") +
                            "]") +
                ", " + element("Bar", R"("anchor": [0, 0], "pivot": [0, 0.5], "pos": [100, 400],
                                  "size": [300, 20])") +
                R"(, {"name": "Filler", "children": []})");
    // The reference can be kept for the whole test because the canvas is loaded once and only
    // transforms and screen size change afterwards.
    GameObject& banner = at("/Canvas/Banner");
    struct Case {
        const char* what;
        Vec3 banner_position, banner_scale, bar_scale, filler_position;
        int screen;  // width; height is 0.6 of it
        ScreenRect banner, corner, bar, filler;
    };
    // Scaling about the centre (400, 240) by (2, 0.5) turns 200 x 100 into 400 x 50 at (200, 215);
    // the corner's inset of (10, 10) becomes (20, 5), giving (220, 220). In the last case the
    // banner starts at x = 600 on the wide screen and moves by -800.5 * 2 = -1601, to -1001. The
    // filler has no Rect, yet its position of -10 still moves it down by 20.
    const Case cases[] = {
        {"as authored",
         {0, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         800,
         {300, 190, 200, 100},
         {310, 200, 20, 20},
         {100, 390, 300, 20},
         {0, 0, 800, 480}},
        {"moved right and up (+y is up)",
         {7, 30, 5},
         {1, 1, 1},
         {1, 1, 1},
         {0, 0, 0},
         800,
         {307, 160, 200, 100},
         {317, 170, 20, 20},
         {100, 390, 300, 20},
         {0, 0, 800, 480}},
        {"scaled about the pivot, children with it",
         {0, 0, 0},
         {2, 0.5, 1},
         {1, 1, 1},
         {0, 0, 0},
         800,
         {200, 215, 400, 50},
         {220, 220, 40, 10},
         {100, 390, 300, 20},
         {0, 0, 800, 480}},
        {"a bar shrinks towards its left pivot",
         {0, 0, 0},
         {1, 1, 1},
         {0.25, 1, 1},
         {0, 0, 0},
         800,
         {300, 190, 200, 100},
         {310, 200, 20, 20},
         {100, 390, 75, 20},
         {0, 0, 800, 480}},
        {"moves are reference pixels on any screen",
         {-800.5f, 0, 0},
         {1, 1, 1},
         {1, 1, 1},
         {0, -10, 0},
         1600,
         {-1001, 380, 400, 200},
         {-981, 400, 40, 40},
         {200, 780, 600, 40},
         {0, 20, 1600, 960}},
    };
    for (const Case& c : cases) {
        // Multiplying before dividing keeps the integer arithmetic exact, 1600 * 3 / 5 = 960; 3 /
        // 5 on its own would be 0.
        engine().set_screen_size(c.screen, c.screen * 3 / 5);
        // All four transform values are written in each case, so nothing carries over from the
        // case before.
        banner.transform().set_local_position(c.banner_position);
        banner.transform().set_local_scale(c.banner_scale);
        at("/Canvas/Bar").transform().set_local_scale(c.bar_scale);
        at("/Canvas/Filler").transform().set_local_position(c.filler_position);
        EXPECT_EQ(rect("/Canvas/Banner"), c.banner) << c.what;
        EXPECT_EQ(rect("/Canvas/Banner/Corner"), c.corner) << c.what;
        EXPECT_EQ(rect("/Canvas/Bar"), c.bar) << c.what;
        EXPECT_EQ(rect("/Canvas/Filler"), c.filler) << c.what;
    }
    // What is drawn inside a scaled object is scaled with it; hits follow the moved box.
    engine().set_screen_size(800, 480);
    // The banner's centre goes from (400, 240) to (600, 240), and its height is halved about that
    // centre.
    banner.transform().set_local_position({200, 0, 0});
    banner.transform().set_local_scale({1, 0.5f, 1});
    ui().layout();
    // nodes() is a flat list, so the corner is found by its object. Its own local scale is 1 and
    // the canvas scale is 1 on this screen, so the 0.5 can only come from the banner above it.
    for (const UiNode& n : ui().nodes())
        if (n.object == &at("/Canvas/Banner/Corner")) {
            EXPECT_EQ(n.scale, (Vec2{1, 0.5f}));
        }
    // The banner now spans x 500 to 700, so its former centre lies outside it.
    EXPECT_EQ(UI::control_owner(ui().hit({400, 240})), nullptr);
}

// The banner strip takes its height off the bottom of the screen, and the canvas is scaled and
// anchored within what remains. If only the anchors moved and the scale did not, the reference
// height of 480 would no longer fit.
TEST_F(UiTest, WhileABannerIsShownTheCanvasesLayOutAboveIt) {
    load_canvas(
        element("Pedal",
                R"("anchor": [1, 1], "pivot": [1, 1], "pos": [-10, -10], "size": [80, 120])",
                R"({"type": "Button", "onClick": [)" + note("pedal") + "]}") +
        ", " + element("Top", R"("anchor": [0, 0], "pivot": [0, 0], "size": [100, 40])"));
    Services& services = Services::of(engine());
    struct Screen {
        int w, h;
    };
    for (const Screen& s : {Screen{800, 480}, Screen{1280, 720}, Screen{1920, 1080}}) {
        SCOPED_TRACE(::testing::Message() << s.w << "x" << s.h);
        engine().set_screen_size(s.w, s.h);
        const float sw = static_cast<float>(s.w), sh = static_cast<float>(s.h);
        const float strip = Services::banner_height(s.h);
        // The strip is 50 reference pixels of a 480 high screen, in proportion: 50 at 480, 75 at
        // 720 and 112.5 at 1080.
        EXPECT_FLOAT_EQ(strip, sh * 50 / 480);

        // The order matters: show the banner, lay out, then read. The safe area, the scale and the
        // rects are all checked after that layout.
        services.ads_show_banner(0);
        ui().layout();
        EXPECT_EQ(ui().safe_area(), (ScreenRect{0, 0, sw, sh - strip}));
        // The whole reference screen fits above the strip: the scale follows the safe height.
        EXPECT_FLOAT_EQ(ui().scale(), std::min(sw / 800, (sh - strip) / 480));
        ScreenRect pedal = rect("/Canvas/Pedal");
        // Anchor and margin both follow the safe area. At 800 x 480 the scale is 430 / 480, about
        // 0.896, so the pedal ends near 430 - 8.96 = 421.04 instead of 470.
        EXPECT_FLOAT_EQ(pedal.bottom(), sh - strip - 10 * ui().scale());
        EXPECT_FLOAT_EQ(pedal.right(), sw - 10 * ui().scale());
        // Only the bottom edge gives way, so what is anchored to the top stays at y = 0.
        EXPECT_EQ(rect("/Canvas/Top").y, 0.0f);
        // A press on the strip reaches nothing of the canvas.
        EXPECT_EQ(ui().hit({pedal.center().x, sh - strip * 0.5f}), nullptr);
        Recorder::log().clear();
        // The click must still reach the pedal at its raised place. ASSERT ends the test here if
        // no click could be made, since the log would then say nothing useful.
        ASSERT_TRUE(ui().click(at("/Canvas/Pedal")));
        frame();
        EXPECT_EQ(log(), std::vector<std::string>{"pedal"});

        // Hiding the banner must give the full height back after the next layout; the scale is
        // read anew below because it grows again with the safe area.
        services.ads_hide_banner();
        ui().layout();
        EXPECT_EQ(ui().safe_area(), (ScreenRect{0, 0, sw, sh}));
        EXPECT_FLOAT_EQ(rect("/Canvas/Pedal").bottom(), sh - 10 * ui().scale());
    }
}

// The grid fills cells row by row, two to a row, from its corner plus the padding. Inactive
// children take no cell, so switching one on or off moves those after it.
TEST_F(UiTest, GridLayoutPlacesActiveChildrenInOrder) {
    // The pos and size given here would put a tiny box far from its cell. They are there to show
    // that the grid overrides a child's own placement.
    auto item = [](const std::string& name, bool active = true) {
        return element(name, R"("pos": [300, 300], "size": [5, 5])", "",
                       active ? "" : R"(, "active": false)");
    };
    load_canvas(element(
        "Grid", R"("anchor": [0, 0], "pivot": [0, 0], "pos": [20, 30], "size": [300, 200])",
        R"({"type": "GridLayout", "cellSize": [50, 40], "spacing": [10, 5], "padding": [4, 6], "columns": 2})",
        R"(, "children": [)" + item("A") + ", " + item("B", false) + ", " + item("C") + ", " +
            item("D") + ", " + item("E") + "]"));
    struct Case {
        int w, h;
    };
    for (const Case& screen : {Case{800, 480}, Case{1600, 960}}) {
        engine().set_screen_size(screen.w, screen.h);
        float s = static_cast<float>(screen.w) / 800;
        // Cell positions, spacing and padding all scale with the screen. In reference pixels the
        // first cell is (20 + 4, 30 + 6) = (24, 36), the next column is 24 + 50 + 10 = 84 and the
        // next row is 36 + 40 + 5 = 81.
        auto cell = [s](float x, float y) { return ScreenRect{x * s, y * s, 50 * s, 40 * s}; };
        EXPECT_EQ(rect("/Canvas/Grid/A"), cell(24, 36));
        EXPECT_EQ(rect("/Canvas/Grid/C"), cell(84, 36)) << "the inactive B is skipped";
        EXPECT_EQ(rect("/Canvas/Grid/D"), cell(24, 81));
        EXPECT_EQ(rect("/Canvas/Grid/E"), cell(84, 81));
    }
    engine().set_screen_size(800, 480);
    // Once active, B takes the second cell at (84, 36) and pushes C to the start of the second
    // row, because order follows the scene and not the time of activation.
    at("/Canvas/Grid/B").set_active(true);
    EXPECT_EQ(rect("/Canvas/Grid/B"), (ScreenRect{84, 36, 50, 40}));
    EXPECT_EQ(rect("/Canvas/Grid/C"), (ScreenRect{24, 81, 50, 40}));
}

// nodes() is a depth-first walk with parents before their children, so later entries are drawn
// over earlier ones. Depth counts from the canvas at 0, which is why C is back at 1 after A1 at 2.
TEST_F(UiTest, DrawOrderIsObjectThenChildrenAndInactiveOnesAreLeftOut) {
    load_canvas(element("A", R"("size": [10, 10])", "",
                        R"(, "children": [)" + element("A1", R"("size": [1, 1])") + "]") +
                ", " + element("B", R"("size": [10, 10])", "", R"(, "active": false)") + ", " +
                element("C", R"("size": [10, 10])"));
    ui().layout();
    std::vector<std::string> order;
    for (const UiNode& n : ui().nodes())
        order.push_back(n.object->name() + ":" + std::to_string(n.depth));
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas:0", "A:1", "A1:2", "C:1"}));
}

TEST_F(UiTest, UiFieldsReadFromSceneFilesWithErrorsNamingTheirPlace) {
    // The file's content is no real image, and loading the scene still succeeds. The scene names
    // the asset without its extension.
    write("sprites/knob.png", "not checked here");
    load_canvas(element(
        "Knob", R"("anchor": [0, 0, 1, 0.5], "pivot": [0, 1])",
        R"({"type": "Image", "sprite": {"asset": "sprites/knob"}, "fillMethod": "radial", "fillAmount": 0.3},
                           {"type": "Text", "text": "a\nb", "hAlign": "center", "vAlign": "bottom", "fontSize": 22})"));
    Image& image = comp<Image>("/Canvas/Knob");
    EXPECT_EQ(image.sprite.path, "sprites/knob");
    EXPECT_EQ(image.fillMethod, FillMethod::radial);
    Text& text = comp<Text>("/Canvas/Knob");
    EXPECT_EQ(text.hAlign, HorizontalAlign::center);
    EXPECT_EQ(text.vAlign, VerticalAlign::bottom);
    // In the raw string "\n" is two characters, which the JSON reader turns into one line break;
    // lines() then splits there. It returns views, so the text must stay alive and unchanged while
    // they are in use.
    EXPECT_EQ(text.lines(), (std::vector<std::string_view>{"a", "b"}));
    // Four numbers are read as two corners, x0, y0 and then x1, y1; the two-number form used
    // elsewhere gives a point.
    EXPECT_EQ(comp<RectTransform>("/Canvas/Knob").anchor, (RectAnchor{{0, 0}, {1, 0.5f}}));

    struct Case {
        std::string component;
        std::string error;
    };
    // Each case has one mistake, and its error is a part of the message, not the whole.
    // "sprites/knob" exists, so the case that gives it as a plain string fails for its form and
    // not for a missing file.
    const Case cases[] = {
        {R"({"type": "Rect", "anchor": [0.5]})",
         "anchor: expected an anchor [x, y] or [x0, y0, x1, y1]"},
        {R"({"type": "Rect", "anchor": [1, 1, 0, 0]})",
         "anchor: an anchor box [x0, y0, x1, y1] needs"},
        {R"({"type": "Image", "fillMethod": "diagonal"})",
         "fillMethod: expected \"none\", \"horizontal\" or \"radial\""},
        {R"({"type": "Image", "sprite": {"asset": "sprites/missing"}})",
         "sprite: no asset file \"sprites/missing\""},
        {R"({"type": "Image", "sprite": "sprites/knob"})",
         "sprite: expected an asset {\"asset\": PATH}"},
        {R"({"type": "Text", "hAlign": 2})", "hAlign: expected \"left\", \"center\" or \"right\""},
        {R"({"type": "Slider", "handle": {"ref": "./Nothing"}})", "handle"},
    };
    for (const Case& c : cases) {
        // The same file is rewritten for each case. The component is always the first one of the
        // first child, which gives the fixed path /objects/0/children/0/components/0/ checked
        // below.
        write("scenes/Bad.json",
              R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [{"name": "X", "components": [)" +
                  c.component + "]}]}]}");
        std::string error;
        // A bad scene makes load_now() return false and fill in the error. The message must name
        // the file, the place inside it and the reason, all on a single line.
        EXPECT_FALSE(engine().scenes().load_now((dir_ / "scenes/Bad.json").string(), &error))
            << c.component;
        EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find("/objects/0/children/0/components/0/"), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace bw::test
