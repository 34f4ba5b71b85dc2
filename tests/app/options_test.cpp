/*
 * Checks parse_options, which turns an argument list into a result holding either the options or
 * an error text. Accepted lists are compared field by field, including what stays at its default,
 * and refused ones by a fragment of the reason.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(CommandLine, GoodOptionsAreTakenAsGiven) {
    OptionsResult r = parse_options({"--headless", "--scene", "GamePlay", "--frames", "60",
                                     "--data-dir", "/tmp/d", "--assets", "x", "--platform", "phone",
                                     "--screenshot", "out.png"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.scene, "GamePlay");
    EXPECT_EQ(r.options.frames, 60);
    EXPECT_EQ(r.options.data_dir, "/tmp/d");
    EXPECT_EQ(r.options.assets_dir, "x");
    EXPECT_EQ(r.options.platform, Platform::phone);
    EXPECT_EQ(r.options.screenshot, "out.png");
    // Neither --fps nor --shadows was given, so these two are the defaults.
    EXPECT_EQ(r.options.fps, 60);
    EXPECT_EQ(r.options.shadows, "");
}

TEST(CommandLine, FrameRateCapAndShadowQuality) {
    // 0 is a valid rate, the low end of the range, and must not be taken for a missing value.
    OptionsResult r = parse_options({"--fps", "0", "--shadows", "low"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.fps, 0);
    EXPECT_EQ(r.options.shadows, "low");
    r = parse_options({"--fps", "144", "--shadows", "off"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.fps, 144);
    EXPECT_EQ(r.options.shadows, "off");
}

TEST(CommandLine, ScriptImpliesHeadless) {
    // No --headless here: the script option alone has to set it.
    OptionsResult r = parse_options({"--script", "a.scn"});
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.options.headless);
}

TEST(CommandLine, BadOptionsGiveOneLineReasons) {
    struct Case {
        std::vector<std::string> args;
        // Matched anywhere in the message. "-1" and "60.5" fail as not being whole numbers, while
        // 5000 is one and fails on the range; an empty scene name counts as a missing value.
        const char* error;
    } cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--platform", "tablet"}, "--platform is desktop or phone"},
        {{"--screenshot", "out.jpg"}, "ending in .png"},
        {{"--wat"}, "unknown option \"--wat\""},
        {{"--scene", ""}, "--scene needs a value"},
        {{"--fps"}, "--fps needs a value"},
        {{"--fps", "-1"}, "--fps needs a whole number"},
        {{"--fps", "60.5"}, "--fps needs a whole number"},
        {{"--fps", "5000"}, "from 0 to 1000"},
        {{"--shadows", "medium"}, "--shadows is off, low or high"},
    };
    for (const auto& c : cases) {
        OptionsResult r = parse_options(c.args);
        EXPECT_FALSE(r.ok()) << c.args.front();
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        // The reason has to stay on one line, whatever argument it quotes.
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace bw
