// An engine on a temporary assets folder with WAV files of known lengths, for tests of
// the audio components.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "tests/platform/core/core_fixture.h"

namespace bw::test {

using Names = std::vector<std::string>;

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        register_audio_types();
    }
    /// Writes assets/sounds/NAME.wav: silence of `seconds` at 1000 frames per second.
    void wav(const std::string& name, double seconds) {
        std::filesystem::create_directories(dir_ / "sounds");
        AudioClip clip(name, 1, 1000,
                       std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f));
        std::string error;
        ASSERT_TRUE(write_wav(dir_ / "sounds" / (name + ".wav"), clip, &error)) << error;
    }
    void load(const std::string& scene_json) {
        write("scenes/A.json", scene_json);
        std::string error;
        ASSERT_TRUE(engine().scenes().load_now("A", &error)) << error;
    }
    template <class T = AudioSource>
    T& at(const std::string& path) {
        GameObject* o = engine().world().find_path(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->get_component<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    AudioSystem& system() { return Audio::of(engine()).system(); }
    /// Advances `seconds` in 20 ms frames.
    void advance(double seconds) { frames(static_cast<int>(std::lround(seconds / 0.02)), 0.02f); }
};

}  // namespace bw::test
