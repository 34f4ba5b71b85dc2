// The executable's --screenshot: the test scene drawn with no display at all (SDL's
// offscreen driver, chosen by the game itself) and under xvfb-run when it is installed; the
// picture shows the lit shapes, the UI and nothing of what is hidden.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/render/picture.h"
#include "tests/platform/render/gl_fixture.h"

namespace bw::test {
namespace {

constexpr int kW = 1280, kH = 720;  // the window's default size

std::string read_all(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Runs the game on the render test scene; the picture, or a failure with its stderr.
::testing::AssertionResult shoot(const std::string& runner, const std::string& name, Picture* out) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(BW_BINARY_DIR) / "render-shots";
    fs::create_directories(dir);
    fs::path png = dir / (name + ".png"), log = dir / (name + ".log");
    fs::remove(png);
    std::string cmd = runner + " " + BW_BINARY_DIR + "/bridgeworks --assets " + BW_SOURCE_DIR +
                      "/tests/assets/render --scene Shapes --frames 60 --data-dir " +
                      (dir / (name + "-data")).string() + " --screenshot " + png.string() + " 2>" +
                      log.string();
    int rc = std::system(cmd.c_str());
    if (rc != 0)
        return ::testing::AssertionFailure() << cmd << "\nexit " << rc << ": " << read_all(log);
    std::string error;
    if (!load_image(png.string(), out, &error)) return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
}

/// Pixel of a world point seen from the scene's camera (at z = -10, looking along +Z, 60
/// degrees high), worked out here independently of the engine.
std::pair<int, int> project(float x, float y, float z) {
    const float d = z + 10, t = std::tan(30 * kDegToRad), aspect = float(kW) / kH;
    return {static_cast<int>((0.5f + 0.5f * x / (d * t * aspect)) * kW),
            static_cast<int>((0.5f - 0.5f * y / (d * t)) * kH)};
}

void check_picture(const Picture& im) {
    ASSERT_EQ(im.width, kW);
    ASSERT_EQ(im.height, kH);
    // Faces turned to the camera get the full light (0.6) plus the ambient (0.2).
    auto [rx, ry] = project(-3, 0, -1);
    EXPECT_TRUE(near_rgb(rgb(im, rx, ry), {204, 0, 0}, 6)) << "red cube";
    auto [gx, gy] = project(0, 0, -1);
    EXPECT_TRUE(near_rgb(rgb(im, gx, gy), {0, 204, 0}, 10)) << "green sphere";
    auto [yx, yy] = project(3, 0, -1);
    EXPECT_TRUE(near_rgb(rgb(im, yx, yy), {204, 204, 0}, 6)) << "textured cube";
    const Rgb background{26, 26, 77};
    EXPECT_TRUE(near_rgb(rgb(im, 1000, 150), background, 2)) << "clear colour";
    // The hidden cube at (0, 3, 0) would cover this point beside the smoke.
    auto [hx, hy] = project(0.4f, 3.3f, -0.5f);
    EXPECT_TRUE(near_rgb(rgb(im, hx, hy), background, 2)) << "inactive object drawn";

    // UI at 1.5 pixels per reference pixel: the title's box is 15..615 x 15..75.
    int lit = 0;
    for (int y = 15; y < 75; ++y)
        for (int x = 15; x < 615; ++x)
            lit += rgb(im, x, y).r > 128;
    EXPECT_GT(lit, 500) << "title text";
    EXPECT_TRUE(near_rgb(rgb(im, kW - 100, kH - 50), {255, 128, 0}, 2)) << "badge image";
    // The steering wheel image, 90 x 90 at (30, 600), is turned 45 degrees: its centre is
    // drawn, its corners are not.
    EXPECT_TRUE(near_rgb(rgb(im, 75, 645), {230, 230, 230}, 2)) << "wheel centre";
    EXPECT_TRUE(near_rgb(rgb(im, 33, 603), background, 2)) << "wheel corner";
}

TEST(Screenshot, DrawsTheSceneAndUiWithNoDisplay) {
    Picture im;
    ASSERT_TRUE(shoot("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "offscreen", &im));
    check_picture(im);
}

TEST(Screenshot, DrawsTheSameUnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    Picture im;
    ASSERT_TRUE(shoot("env -u SDL_VIDEODRIVER xvfb-run -a", "xvfb", &im));
    check_picture(im);
}

}  // namespace
}  // namespace bw::test
