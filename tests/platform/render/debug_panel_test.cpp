// The debug view's corner panel: frame rate and time, scene, operated machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/graphics.h"

namespace bw {
namespace {

TEST(DebugPanel, SaysTheFrameRateTheSceneAndTheMachineWorked) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory.
    const fs::path dir =
        fs::temp_directory_path() / ("bw_debug_panel_" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "build.json") << R"({"scenes": ["Level"]})";
    std::ofstream(dir / "scenes" / "Level.json")
        << R"({"objects": [{"name": "Crane"}, {"name": "Car", "tag": "Maincar"}]})";
    debug_log().set_echo(false);
    Engine engine(dir.string());
    std::string error;
    ASSERT_TRUE(engine.scenes().read_build_order(&error)) << error;

    // No scene is loaded yet, so both names fall back to none. 1/60 s is 16.67 ms, shown as 16.7.
    EXPECT_EQ(Graphics::debug_text(engine, 1.0f / 60), "60 fps  16.7 ms\nscene none\nmachine none");
    ASSERT_TRUE(engine.scenes().load_now("Level", &error)) << error;
    // Crane comes first in the scene, but Car carries the Maincar tag, so the tag picks the
    // machine.
    EXPECT_EQ(Graphics::debug_text(engine, 0.05f), "20 fps  50.0 ms\nscene Level\nmachine Car");
    engine.world().find_path("/Car")->set_tag("Untagged");
    // A frame time of zero has to give 0 fps rather than a division by zero.
    EXPECT_EQ(Graphics::debug_text(engine, 0), "0 fps  0.0 ms\nscene Level\nmachine none");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace bw
