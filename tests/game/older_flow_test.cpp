// The older flow's count-down and score: what the timer shows after a frame from a given
// time left, when it reports time-up, and the completion score.
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "gameplay/game_complete_script.h"
#include "gameplay/timer.h"
#include "platform/audio/audio.h"
#include "tests/platform/ui/ui_fixture.h"

namespace bw::test {
namespace {

// A canvas with a timer and an end object that refer to each other. The timer writes into the Text
// on its own object, and the inactive TimeUp child serves as the visible sign that time-up was
// reported.
class CountDown : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        register_game_types();
        load_canvas(R"({"name": "Time", "components": [{"type": "Rect"}, {"type": "Text"},
                        {"type": "Timer", "text": {"ref": "."}, "gamecompscript": {"ref": "/Canvas/End"}}]},
                       {"name": "End", "components": [{"type": "GameCompleteScript",
                        "timeup": {"ref": "/Canvas/End/TimeUp"}, "time": {"ref": "/Canvas/Time"}}],
                        "children": [{"name": "TimeUp", "active": false}]})");
    }
    Timer& timer() { return comp<Timer>("/Canvas/Time"); }
    std::string shown() { return comp<Text>("/Canvas/Time").text; }
};

TEST_F(CountDown, ShowsMinutesAndSecondsAndNeverAWholeMinute) {
    EXPECT_EQ(shown(), "09:58") << "the first frame already takes its time off 9:59";
    struct Case {
        const char* what;
        int min;
        float sec;
        const char* text;
        int min_after;
    };
    // Each row is the time left before one frame of 0.02 s, then the text and the minutes after
    // it. The seconds are cut, not rounded: 5.7 becomes 5.68 and shows 05. Once they fall below 1
    // with minutes left, a minute is taken and 59 shown: 9 min 1.01 s becomes 0.99 s, so the text
    // is 08:59 and min is 8.
    const Case cases[] = {
        {"9:59 left", 9, 59.5f, "09:59", 9},
        {"a minute runs down to just above 0 s", 9, 1.01f, "08:59", 8},
        {"1:00 left shows 00:59", 1, 0.5f, "00:59", 0},
        {"ten seconds", 0, 10.5f, "00:10", 0},
        {"below ten seconds a 0 is put in", 0, 9.5f, "00:09", 0},
        {"below ten seconds with minutes left", 2, 5.7f, "02:05", 2},
        {"the last second shows 00:00", 0, 1.01f, "00:00", 0},
    };
    for (const Case& c : cases) {
        // Both fields are set anew for every row, so a row does not depend on what the one before
        // it left behind.
        timer().min = c.min;
        timer().sec = c.sec;
        engine().frame(0.02f);
        EXPECT_EQ(shown(), c.text) << c.what;
        EXPECT_EQ(timer().min, c.min_after) << c.what;
        // Holds for the last row too: with no minutes and 0.99 s left the text is already 00:00,
        // but time-up has not been reported yet.
        EXPECT_FALSE(at("/Canvas/End/TimeUp").active_self()) << c.what;
    }
    EXPECT_EQ(Timer::format(9, 59), "09:59");
    EXPECT_EQ(Timer::format(0, 0), "00:00");
    EXPECT_EQ(Timer::format(0, -0.01f), "00:00") << "an overshoot below 0 still shows 00:00";
}

TEST_F(CountDown, ReportsTimeUpOnceTheLastSecondIsGone) {
    timer().min = 0;
    // The first frame leaves 0.99 s, which still counts as running; the second finds no whole
    // second left and reports. The two checks around it pin the report to that exact frame.
    timer().sec = 1.01f;
    engine().frame(0.02f);
    EXPECT_FALSE(at("/Canvas/End/TimeUp").active_self());
    engine().frame(0.02f);
    EXPECT_TRUE(at("/Canvas/End/TimeUp").active_self());
    // Time-up also freezes the game, by setting the time scale to 0.
    EXPECT_EQ(engine().time().time_scale(), 0.0f);
}

TEST(CompletionScore, IsOneEightyAndTwoPerSecondLeft) {
    struct Case {
        int min, sec, score;
    };
    // The score is 180 + 2 * (60 * min + sec). For 1:30 that is 180 + 2 * 90 = 360, and for 9:58
    // it is 180 + 2 * 598 = 1376.
    const Case cases[] = {{1, 30, 360}, {0, 0, 180}, {0, 59, 298}, {9, 58, 1376}};
    for (const Case& c : cases)
        EXPECT_EQ(GameCompleteScript::score_for(c.min, c.sec), c.score) << c.min << ":" << c.sec;
}

}  // namespace
}  // namespace bw::test

namespace bw::test {
namespace {

// Every operation of the older menus' buttons lifts the global audio pause, so sound that a
// pause dialog stopped plays again wherever the player goes.
class SceneButtons : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        register_game_types();
        write("build.json", R"({"scenes": ["T", "MainMenu", "levelSelection", "Vehicle_Selection",
                                           "Control_Selection"]})");
        load_canvas(R"({"name": "Loading", "active": false})");
    }
};

TEST_F(SceneButtons, EveryOperationLiftsTheAudioPause) {
    GameObject& panel = engine().world().create_object("Panel");
    // The component type is looked up by name and the result dereferenced at once, so the game
    // types must be registered before this, as SetUp does.
    Component& calls = panel.add_component(*types().find("SceneCall"));
    Audio& audio = Audio::of(engine());
    // Walks the type's own method table, so an operation registered later is tested without being
    // listed here.
    for (const MethodInfo& m : calls.type_info().methods) {
        // Pause and freeze are set again for every operation, because the one before has just
        // lifted them.
        audio.set_paused(true);
        engine().time().set_time_scale(0);
        ReadContext ctx("test");
        m.invoke(calls.type_info().root_of(&calls), nullptr, ctx);
        EXPECT_FALSE(audio.is_paused()) << m.name;
        // These four operations are exempt from the time scale check. Another one that stays in
        // the scene and leaves the time scale alone has to be added to this list, or the check
        // below fails for it.
        const bool loads = m.name != "GamePlaycall" && m.name != "butncntrl" &&
                           m.name != "stercntrl" && m.name != "tiltcntrl";
        // A scene change never carries the frozen game of a result dialog along.
        if (loads) {
            EXPECT_EQ(engine().time().time_scale(), 1.0f) << m.name;
        }
    }
}

}  // namespace
}  // namespace bw::test
