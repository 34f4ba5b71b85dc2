// The timed notice: one line at a time, gone after its real seconds, cleaned of line breaks.
#include "platform/ui/notice.h"

#include "tests/platform/ui/ui_fixture.h"

namespace bw::test {
namespace {

TEST_F(UiTest, ANoticeStaysForItsSecondsOfRealTimeEvenWhilePaused) {
    Notice& notice = Notice::of(engine());
    EXPECT_EQ(&notice, &Notice::of(engine())) << "one per engine";
    notice.show("Screenshot saved: a.png", 1.0f);
    EXPECT_EQ(notice.text(), "Screenshot saved: a.png");
    EXPECT_TRUE(debug_log().contains("notice: Screenshot saved: a.png"));
    engine().time().set_time_scale(0);
    frame(30);  // half a second of real time at 60 frames a second
    EXPECT_EQ(notice.text(), "Screenshot saved: a.png");
    EXPECT_FLOAT_EQ(notice.opacity(), 1.0f);
    frame(20);
    EXPECT_GT(notice.opacity(), 0.0f);
    EXPECT_LT(notice.opacity(), 1.0f) << "it fades in its last quarter second";
    frame(11);
    EXPECT_EQ(notice.text(), "");
    EXPECT_EQ(notice.remaining(), 0.0f);
    EXPECT_EQ(notice.opacity(), 0.0f);
}

TEST_F(UiTest, ANewNoticeReplacesTheOneShown) {
    Notice& notice = Notice::of(engine());
    notice.show("Finish level 1 first", 0.2f);
    notice.show("Finish level 2 first");
    EXPECT_EQ(notice.text(), "Finish level 2 first");
    EXPECT_FLOAT_EQ(notice.remaining(), Notice::kDefaultSeconds);
    notice.show("");
    EXPECT_EQ(notice.text(), "") << "an empty text clears it";
    notice.show("gone at once", 0);
    EXPECT_EQ(notice.text(), "");
}

TEST_F(UiTest, ANoticeIsOnePlainLineOfLimitedLength) {
    struct Case {
        std::string given, shown;
    };
    const std::string long_text(300, 'x');
    // A cut that would split the two bytes of "é" backs up to the character's start.
    const std::string accents =
        std::string(Notice::kMaxLength - 4, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9";
    const Case cases[] = {
        {"two\nlines", "two lines"},
        {"  tabs\tand\r\nspaces   ", "tabs and spaces"},
        {"\x1b[31mred", "[31mred"},
        {long_text, std::string(Notice::kMaxLength - 3, 'x') + "..."},
        {accents, std::string(Notice::kMaxLength - 4, 'a') + "..."},
        {"\n\t ", ""},
    };
    Notice& notice = Notice::of(engine());
    for (const Case& c : cases) {
        notice.show(c.given);
        EXPECT_EQ(notice.text(), c.shown) << c.given;
        EXPECT_LE(notice.text().size(), Notice::kMaxLength);
    }
}

}  // namespace
}  // namespace bw::test
