// Animation: clips of curves on transforms and UI colours, events, play, stop, loops,
// time scale, and the load errors of a badly authored clip.
#include "platform/anim/animation.h"

#include "platform/anim/anim_types.h"
#include "tests/platform/ui/ui_fixture.h"

namespace bw::test {
namespace {

class Animating : public UiTest {
protected:
    // The types are registered before any test loads a scene, because a scene names its components
    // by type.
    void SetUp() override {
        UiTest::SetUp();
        register_anim_types();
    }
    /// A scene of /Rec and /Canvas/Box (an Image and a Text, child "Label" with a Text)
    /// whose Animation component is `animation` (the JSON of its fields).
    void load_box(const std::string& animation, const std::string& box_extra = "") {
        // Both strings are spliced into the JSON as text. box_extra follows the name, so it must
        // begin with a comma or be empty; animation follows a comma, so it must hold at least one
        // field and begin without one.
        load_canvas(R"({"name": "Box")" + box_extra +
                    R"(, "components": [{"type": "Rect"}, {"type": "Image"},
                        {"type": "Animation", )" +
                    animation + R"(}],
                    "children": [{"name": "Label", "components": [{"type": "Text"}]}]})");
    }
    Animation& anim() { return comp<Animation>("/Canvas/Box"); }
    Transform& box() { return at("/Canvas/Box").transform(); }
    /// Runs frames of 0.1 s.
    void tenths(int n) {
        for (int i = 0; i < n; ++i)
            engine().frame(0.1f);
    }
};

// Fields for load_box: x slides from -800 to 0 in 1.5 s, and the event sits exactly on the end of
// the clip. The path "." means the object that carries the Animation.
const char* kSlide = R"("playAutomatically": false, "clips": [
    {"name": "dialogeAnimation", "length": 1.5,
     "curves": [{"path": ".", "property": "localPosition.x", "keys": [[0, -800], [1.5, 0]]}],
     "events": [{"time": 1.5, "binding": {"target": {"ref": "/Rec"}, "type": "Recorder",
                                          "method": "Note", "arg": "done"}}]}])";

TEST_F(Animating, ClipMovesOneCoordinateLinearlyAndRunsItsEventOnceAtTheEnd) {
    // The authored x of 5 is replaced by the curve's -800 on Play, while y has no curve and must
    // stay 7.
    load_box(kSlide, R"(, "position": [5, 7, 0])");
    EXPECT_FALSE(anim().isPlaying());
    anim().Play("dialogeAnimation");
    EXPECT_TRUE(anim().isPlaying());
    EXPECT_EQ(anim().clip(), "dialogeAnimation");
    EXPECT_FLOAT_EQ(box().local_position().x, -800) << "the first pose is applied at once";
    EXPECT_FLOAT_EQ(box().local_position().y, 7) << "other coordinates are kept";
    engine().frame(0.1f);
    // After 0.1 s of 1.5 s the box has covered a fifteenth of the 800 units, which puts x near
    // -746.7.
    EXPECT_FLOAT_EQ(box().local_position().x, -800 + 800 * 0.1f / 1.5f);
    tenths(6);
    // 0.7 s in total, so x is near -426.7; the event at 1.5 s is not due yet.
    EXPECT_NEAR(box().local_position().x, -800 + 800 * 0.7f / 1.5f, 1e-3);
    EXPECT_TRUE(log().empty());
    // These frames run to 1.7 s, past the end. The pose must stop on the last key and not be
    // carried beyond it, and the event at the very end must not be lost.
    tenths(10);
    EXPECT_FLOAT_EQ(box().local_position().x, 0) << "ends on its last key exactly";
    EXPECT_FALSE(anim().isPlaying());
    EXPECT_EQ(log(), (std::vector<std::string>{"done"}));
    tenths(5);
    EXPECT_EQ(log().size(), 1u) << "an ended clip runs nothing more";
}

TEST_F(Animating, TimeScaleZeroHoldsTheClipAndStopLeavesThePose) {
    load_box(kSlide);
    anim().Play("dialogeAnimation");
    tenths(3);
    const float held = box().local_position().x;
    engine().time().set_time_scale(0);
    // 3 s of frames is twice the length of the clip, so it would have ended here if it ignored the
    // time scale.
    tenths(30);
    EXPECT_FLOAT_EQ(box().local_position().x, held);
    EXPECT_TRUE(anim().isPlaying());
    engine().time().set_time_scale(1);
    // The clip goes on from 0.3 s to 0.5 s, so x must have grown since it was held. Stop then
    // leaves the box there, neither back at the first key nor on at the last.
    tenths(2);
    anim().Stop();
    const float stopped = box().local_position().x;
    EXPECT_GT(stopped, held);
    tenths(30);
    EXPECT_FLOAT_EQ(box().local_position().x, stopped);
    EXPECT_TRUE(log().empty()) << "a stopped clip runs no events";
}

TEST_F(Animating, PlayingAgainRestartsFromTheBeginning) {
    load_box(kSlide);
    anim().Play("dialogeAnimation");
    tenths(10);
    // Called while the clip is still running at 1.0 s. The box jumps back at once, without waiting
    // for a frame.
    anim().Play("dialogeAnimation");
    EXPECT_FLOAT_EQ(box().local_position().x, -800);
    // 1.4 s after the restart but 2.4 s after the first Play, so an event here would mean that the
    // old time was kept. The next frame reaches 1.5 s.
    tenths(14);
    EXPECT_TRUE(log().empty());
    tenths(1);
    EXPECT_EQ(log().size(), 1u);
}

TEST_F(Animating, LoopingClipWrapsAndRunsItsEventsEveryCycle) {
    load_box(R"("clips": [{"name": "pulse", "length": 1, "loop": true,
        "curves": [{"path": ".", "property": "Image.color.a", "keys": [[0, 0], [1, 1]]}],
        "events": [{"time": 0, "binding": {"target": {"ref": "/Rec"}, "type": "Recorder",
                                           "method": "Note", "arg": "begin"}},
                   {"time": 0.5, "binding": {"target": {"ref": "/Rec"}, "type": "Recorder",
                                             "method": "Note", "arg": "half"}}]}])");
    // playAutomatically (the default) started it when the scene loaded, one 1/60 s frame ago.
    EXPECT_TRUE(anim().isPlaying());
    // An event at time 0 runs when the clip starts, so it is logged before any of the test's own
    // frames.
    EXPECT_EQ(log(), (std::vector<std::string>{"begin"}));
    // Time the clip has already run. It stays as an offset in each expectation below.
    const float t0 = 1.0f / 60;
    tenths(7);
    // Alpha goes from 0 to 1 in one second, so its value is the clip time itself.
    EXPECT_NEAR(comp<Image>("/Canvas/Box").color.a, t0 + 0.7f, 1e-4);
    tenths(6);  // 1.3 s: wrapped once
    EXPECT_NEAR(comp<Image>("/Canvas/Box").color.a, t0 + 0.3f, 1e-4);
    // The wrap runs the event at time 0 again, which gives the second "begin".
    EXPECT_EQ(log(), (std::vector<std::string>{"begin", "half", "begin"}));
    EXPECT_TRUE(anim().isPlaying());
    // The clip goes from about 0.317 to 2.417 s in one step. On the way it passes half, the end,
    // half and the end again, so four events are added in order and none is dropped; the
    // remainder, about 0.417 s, is the new clip time.
    engine().frame(2.1f);  // a long frame passes two more ends
    EXPECT_EQ(log(), (std::vector<std::string>{"begin", "half", "begin", "half", "begin", "half",
                                               "begin"}));
    EXPECT_NEAR(anim().clip_time(), t0 + 0.4f, 1e-4);
}

TEST_F(Animating, PlaysItsFirstClipWheneverEnabledAndStopsWhenHidden) {
    load_box(R"("clips": [{"name": "grow", "length": 1,
        "curves": [{"path": ".", "property": "localScale", "keys": [[0, [1, 1, 1]], [1, [2, 3, 1]]]}]}])",
             R"(, "active": false)");
    // The object was loaded inactive, so automatic play has not begun even though it is on by
    // default.
    EXPECT_FALSE(anim().isPlaying());
    at("/Canvas/Box").set_active(true);
    EXPECT_TRUE(anim().isPlaying());
    tenths(5);
    // Half way through the clip, y is half way from 1 to 3.
    EXPECT_NEAR(box().local_scale().y, 2.0f, 1e-4);
    at("/Canvas/Box").set_active(false);
    EXPECT_FALSE(anim().isPlaying());
    at("/Canvas/Box").set_active(true);
    // No frame runs after the object is shown, so the first pose has to be applied by the enabling
    // itself.
    EXPECT_EQ(box().local_scale(), (Vec3{1, 1, 1})) << "shown again, it starts over";
}

TEST_F(Animating, RotationCurveOnOneAxisKeepsTheOthersAndColoursKeepUnanimatedChannels) {
    // The paths "./Label" and "Label" name the same child. The box's y rotation of 90 is authored
    // and has no curve, so it must come through the change of x.
    load_box(R"("playAutomatically": false, "clips": [{"name": "tilt", "length": 1,
        "curves": [
          {"path": ".", "property": "localEulerAngles.x", "keys": [[0, 0], [1, 30]]},
          {"path": "./Label", "property": "Text.color", "keys": [[0, [1, 0, 0]], [1, [0, 0, 1]]]},
          {"path": "Label", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [10, 20, 0]]]}]}])",
             R"(, "rotation": [0, 90, 0])");
    // An alpha set here by hand and given by no key. The colour keys have three numbers, so 0.25
    // must still be there at the end.
    comp<Text>("/Canvas/Box/Label").color = {0.5f, 0.5f, 0.5f, 0.25f};
    anim().Play("tilt");
    tenths(10);
    Vec3 e = box().local_euler_angles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 90, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
    Color c = comp<Text>("/Canvas/Box/Label").color;
    EXPECT_EQ(c, (Color{0, 0, 1, 0.25f})) << "a key of three numbers keeps the alpha";
    EXPECT_EQ(at("/Canvas/Box/Label").transform().local_position(), (Vec3{10, 20, 0}));
}

TEST_F(Animating, EventThatStartsAnotherClipEndsTheFirstOne) {
    // Both events of the first clip are due at 0.2 s and run in the order listed. The one that
    // plays "second" comes first, so the note after it belongs to a clip that has already been
    // replaced.
    load_box(R"("playAutomatically": false, "clips": [
        {"name": "first", "length": 1, "events": [
          {"time": 0.2, "binding": {"target": {"ref": "/Canvas/Box"}, "type": "Animation",
                                    "method": "Play", "arg": "second"}},
          {"time": 0.2, "binding": {"target": {"ref": "/Rec"}, "type": "Recorder",
                                    "method": "Note", "arg": "first"}}]},
        {"name": "second", "length": 1, "events": [
          {"time": 0.5, "binding": {"target": {"ref": "/Rec"}, "type": "Recorder",
                                    "method": "Note", "arg": "second"}}]}])");
    anim().Play();
    EXPECT_EQ(anim().clip(), "first") << "Play() plays the first clip";
    // At 0.3 s the second clip has only just begun, and its own event at 0.5 s is still ahead. An
    // entry in the log now could only come from the first clip.
    tenths(3);
    EXPECT_EQ(anim().clip(), "second");
    EXPECT_TRUE(log().empty()) << "the first clip's other events do not run";
    // By 0.8 s the second clip has passed its event, counted from its own start and not from that
    // of the first.
    tenths(5);
    EXPECT_EQ(log(), (std::vector<std::string>{"second"}));
}

TEST_F(Animating, ButtonsPlayClipsByBindingAndAMissingClipLogsOneLine) {
    // Up asks for a clip that Pic has, Nothing for one it lacks. The two buttons are anchored to
    // opposite corners, apart from each other. Empty has an Animation with no clips.
    load_canvas(R"({"name": "Pic", "components": [{"type": "Rect"}, {"type": "Image"},
        {"type": "Animation", "playAutomatically": false, "clips": [
          {"name": "up", "length": 0.5, "curves": [
            {"path": ".", "property": "localPosition.y", "keys": [[0, 0], [0.5, 40]]}]}]}]},
      {"name": "Up", "components": [{"type": "Rect", "anchor": [0, 0], "pivot": [0, 0]},
        {"type": "Image"}, {"type": "Button", "onClick": [
          {"target": {"ref": "/Canvas/Pic"}, "type": "Animation", "method": "Play", "arg": "up"}]}]},
      {"name": "Nothing", "components": [{"type": "Rect", "anchor": [1, 1], "pivot": [1, 1]},
        {"type": "Image"}, {"type": "Button", "onClick": [
          {"target": {"ref": "/Canvas/Pic"}, "type": "Animation", "method": "Play", "arg": "down"}]}]},
      {"name": "Empty", "components": [{"type": "Animation"}]})");
    EXPECT_FALSE(comp<Animation>("/Canvas/Empty").isPlaying()) << "nothing to play is valid";
    // Cleared so that the count below covers just the click that follows.
    debug_log().clear();
    ASSERT_TRUE(ui().click(at("/Canvas/Nothing")));
    frame();
    // Playing an unknown name is not an error that stops anything: it leaves Pic idle and writes a
    // single line.
    EXPECT_FALSE(comp<Animation>("/Canvas/Pic").isPlaying());
    EXPECT_EQ(debug_log().count("no clip \"down\""), 1);
    ASSERT_TRUE(ui().click(at("/Canvas/Up")));
    frame();
    EXPECT_EQ(comp<Animation>("/Canvas/Pic").clip(), "up");
    // Enough frames to pass the end at 0.5 s; the box then stays on the last key.
    frame(40);
    EXPECT_FLOAT_EQ(at("/Canvas/Pic").transform().local_position().y, 40);
}

TEST_F(Animating, BadClipsAreLoadErrorsThatNameTheProblem) {
    // The text in animation is spliced in after the component type, as in load_box. The text in
    // error is looked for anywhere in the message, so wording around it may change.
    struct Case {
        const char* what;
        const char* animation;
        const char* error;
    };
    // A curve without a path acts on the object itself. Box has an Image but no Text, which is why
    // Text.color fails here while Image.color gets as far as the check of its key.
    const Case cases[] = {
        {"unknown property",
         R"("clips": [{"name": "a", "curves": [{"property": "localSize", "keys": [[0, 1]]}]}])",
         "unknown property \"localSize\""},
        {"unknown part",
         R"("clips": [{"name": "a", "curves": [{"property": "localScale.w", "keys": [[0, 1]]}]}])",
         "unknown property \"localScale.w\""},
        {"missing child",
         R"("clips": [{"name": "a", "curves": [{"path": "./Nope", "property": "localScale.x", "keys": [[0, 1]]}]}])",
         "no object at path \"./Nope\""},
        {"no Text to colour",
         R"("clips": [{"name": "a", "curves": [{"property": "Text.color.a", "keys": [[0, 1]]}]}])",
         "has no Text"},
        {"vector property given a number",
         R"("clips": [{"name": "a", "curves": [{"property": "localPosition", "keys": [[0, 1]]}]}])",
         "key 0: expected [x, y, z]"},
        {"part given a vector",
         R"("clips": [{"name": "a", "curves": [{"property": "Image.color.a", "keys": [[0, [1, 1, 1]]]}]}])",
         "expected a number for Image.color.a"},
        {"keys out of order",
         R"("clips": [{"name": "a", "curves": [{"property": "localScale.x", "keys": [[1, 1], [0, 2]]}]}])",
         "key 1: keys go in order of time"},
        {"no keys",
         R"("clips": [{"name": "a", "curves": [{"property": "localScale.x", "keys": []}]}])",
         "at least one key"},
        {"malformed key",
         R"("clips": [{"name": "a", "curves": [{"property": "localScale.x", "keys": [[0]]}]}])",
         "expected a key [time, value]"},
        {"two clips of one name", R"("clips": [{"name": "a"}, {"name": "a"}])",
         "two clips have that name"},
        {"clip without a name", R"("clips": [{"length": 1}])", "a clip needs a name"},
        {"unknown clip field", R"("clips": [{"name": "a", "speed": 2}])",
         "unknown field \"speed\""},
        {"event without a binding target",
         R"("clips": [{"name": "a", "events": [{"time": 0, "binding": {"type": "Recorder", "method": "Note"}}]}])",
         "binding without \"target\""},
        {"run-time state given", R"("isPlaying": true)", "is set at run time"},
    };
    for (const Case& c : cases) {
        // The file is written anew for each case. Rec is present in each scene, so the event case
        // fails for its missing target and not for want of a Recorder.
        write("scenes/T.json",
              std::string(R"({"objects": [{"name": "Rec", "components": [{"type": "Recorder"}]},
                {"name": "Box", "components": [{"type": "Image"}, {"type": "Animation", )") +
                  c.animation + "}]}]}");
        std::string e;
        EXPECT_FALSE(engine().scenes().load_now("T", &e)) << c.what;
        EXPECT_NE(e.find(c.error), std::string::npos) << c.what << ": " << e;
        // Messages must fit on one line, whatever went wrong.
        EXPECT_EQ(e.find('\n'), std::string::npos) << c.what << ": one line";
    }
}

}  // namespace
}  // namespace bw::test
