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
}

TEST(CommandLine, ScriptImpliesHeadless) {
    OptionsResult r = parse_options({"--script", "a.scn"});
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.options.headless);
}

TEST(CommandLine, BadOptionsGiveOneLineReasons) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--platform", "tablet"}, "--platform is desktop or phone"},
        {{"--screenshot", "out.jpg"}, "ending in .png"},
        {{"--wat"}, "unknown option \"--wat\""},
        {{"--scene", ""}, "--scene needs a value"},
    };
    for (const auto& c : cases) {
        OptionsResult r = parse_options(c.args);
        EXPECT_FALSE(r.ok()) << c.args.front();
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace bw
