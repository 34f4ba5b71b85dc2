// The generated sounds under assets/sounds: they load, and loops repeat without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/clip.h"

namespace bw {
namespace {

// Built from the BW_SOURCE_DIR macro rather than the working directory, so the lookup does not
// depend on where the test is started.
const std::filesystem::path kSounds = std::filesystem::path(BW_SOURCE_DIR) / "assets" / "sounds";

// One row drives both tests: name is the file name without .wav and also the name the clip must
// report, and loop picks which edge check applies. Both length bounds are inclusive.
struct Expected {
    const char* name;
    bool loop;
    double min_seconds, max_seconds;
};

const Expected kExpected[] = {
    {"click", false, 0.01, 0.3},          {"horn", false, 0.3, 2.0},
    {"engine_loop", true, 0.8, 1.5},      {"tool_loop", true, 0.8, 1.5},
    {"drill", false, 0.3, 3.0},           {"cutter", false, 0.3, 3.0},
    {"blast", false, 0.5, 4.0},           {"shot", false, 0.1, 1.5},
    {"brake", false, 0.3, 2.0},           {"jingle_complete", false, 1.0, 4.0},
    {"jingle_gameover", false, 1.0, 4.0}, {"music_menu", true, 8.0, 12.0},
    {"music_gameplay", true, 8.0, 12.0},
};

TEST(GameSounds, EverySoundLoadsAsMono22kHz) {
    for (const Expected& e : kExpected) {
        std::string error;
        auto clip = load_wav(kSounds / (std::string(e.name) + ".wav"), &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->name(), e.name);
        EXPECT_EQ(clip->channels(), 1) << e.name;
        EXPECT_EQ(clip->sample_rate(), 22050) << e.name;
        EXPECT_GE(clip->length(), e.min_seconds) << e.name;
        EXPECT_LE(clip->length(), e.max_seconds) << e.name;
    }
}

TEST(GameSounds, LoopsJoinWithoutAJumpAndOneShotsStartAndEndSilent) {
    for (const Expected& e : kExpected) {
        auto clip = load_wav(kSounds / (std::string(e.name) + ".wav"));
        ASSERT_TRUE(clip) << e.name;
        const auto& s = clip->samples();
        if (e.loop) {
            // The step from the last frame to the first must look like any other step.
            std::vector<float> steps;
            for (std::size_t i = 1; i < s.size(); ++i)
                steps.push_back(std::fabs(s[i] - s[i - 1]));
            // Puts the 99th percentile step in its sorted place without sorting the rest. A
            // one-second clip has 22049 steps, so the index is 21828. A percentile is used instead
            // of the maximum so that a few sharp steps inside the sound cannot loosen the bound.
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
            const float p99 = steps[steps.size() * 99 / 100];
            EXPECT_LE(std::fabs(s.front() - s.back()), p99) << e.name;
        } else {
            // A one-shot comes out of silence and returns to it, so an edge sample far from zero
            // would itself be a click.
            EXPECT_LT(std::fabs(s.front()), 0.01f) << e.name;
            EXPECT_LT(std::fabs(s.back()), 0.01f) << e.name;
        }
        // The comparison is by magnitude but the iterator gives the signed sample, hence the outer
        // fabs: of -0.8 and 0.5 it picks -0.8 and yields 0.8.
        const float peak = std::fabs(*std::max_element(
            s.begin(), s.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
        EXPECT_GT(peak, 0.3f) << e.name << " is nearly silent";
        EXPECT_LT(peak, 0.99f) << e.name << " clips";
    }
}

}  // namespace
}  // namespace bw
