// The game's window on a machine without a sound device: the sound libraries' own lines
// stay off the terminal, and the game says what happened once, in its own words.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace bw {
namespace {

int count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

TEST(QuietAudio, TheSoundLibrariesLookingForADeviceSayNothingOfTheirOwn) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(BW_BINARY_DIR) / "quiet-audio";
    fs::create_directories(dir);
    const fs::path log = dir / "stderr.txt";
    // ALSA is OpenAL Soft's usual way to a device, and the noisy one when there is none.
    const std::string cmd =
        "env -u SDL_VIDEODRIVER -u ALSOFT_LOGLEVEL ALSOFT_DRIVERS=alsa xvfb-run -a " +
        std::string(BW_BINARY_DIR) + "/bridgeworks --frames 3 --data-dir " +
        (dir / "data").string() + " >/dev/null 2>" + log.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    const std::string err = s.str();
    EXPECT_EQ(count(err, "ALSA lib"), 0) << err;
    EXPECT_EQ(count(err, "AL lib"), 0) << err;
    EXPECT_EQ(count(err, "[ALSOFT]"), 0) << err;
    EXPECT_LE(count(err, "no sound device"), 1) << err;
}

}  // namespace
}  // namespace bw
