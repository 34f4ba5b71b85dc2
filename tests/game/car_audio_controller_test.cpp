/*
 * Checks how the pitch of a car's engine sound follows the gas pedal, the gear and the brake from
 * frame to frame. The pedal tests load a scene through start_level, write the pitch and the pedal
 * flags straight into the components, run frames and read the pitch back from the AudioSource. The
 * last test uses a second scene, whose car has no tag and no CarController, and calls AudioControl
 * by hand.
 */
#include "vehicles/car_audio_controller.h"

#include <gtest/gtest.h>

#include "game/game_types.h"
#include "gameplay/gameconstant.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics_components.h"
#include "tests/platform/core/core_fixture.h"
#include "vehicles/car_controller.h"

namespace bw::test {
namespace {

class CarAudio : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        register_audio_types();
        register_physics_types();
        register_game_types();
        write("scenes/A.json", R"({"objects": [
          {"name": "Car", "tag": "Maincar", "position": [0, 1, 0], "components": [
            {"type": "Rigidbody", "mass": 1000}, {"type": "BoxCollider", "size": [2, 0.5, 4]},
            {"type": "AudioSource", "playOnAwake": false},
            {"type": "CarController", "wheels": {"ref": "./Wheels"}, "enginePower": 1000},
            {"type": "CarAudioController", "carIdle_audio": {"ref": "."}}],
           "children": [{"name": "Wheels", "children": [
             {"name": "W0", "position": [-1, 0, 1.5], "components": [{"type": "WheelCollider"}]},
             {"name": "W1", "position": [1, 0, 1.5], "components": [{"type": "WheelCollider"}]},
             {"name": "W2", "position": [-1, 0, -1.5], "components": [{"type": "WheelCollider"}]},
             {"name": "W3", "position": [1, 0, -1.5], "components": [{"type": "WheelCollider"}]}]}]}]})");
    }
    // The level is selected before the load, and one frame is run so that the start step is over
    // before a test sets its own pitch.
    void start_level(int level) {
        Gameconstant::selectedlevel = level;
        std::string e;
        ASSERT_TRUE(engine().scenes().load_now("A", &e)) << e;
        frames(1);
    }
    GameObject& car() { return *engine().world().find_path("/Car"); }
    CarController& pedals() { return *car().get_component<CarController>(); }
    float pitch() { return car().get_component<AudioSource>()->pitch; }
    void set_pitch(float p) { car().get_component<AudioSource>()->pitch = p; }
};

TEST_F(CarAudio, HoldingTheGasRaisesThePitchPerFrameUntilItPassesTheLevelsCeiling) {
    // The ceiling depends on the level: 0.8 in level 1 and 1.4 in level 4.
    for (auto [level, ceiling] : {std::pair{1, 0.8f}, std::pair{4, 1.4f}}) {
        start_level(level);
        set_pitch(0.5f);
        pedals().apply_gas = true;
        pedals().isForwardGear = true;
        pedals().apply_brakes = false;
        frames(1);
        EXPECT_NEAR(pitch(), 0.51f, 1e-4) << level;
        // Without a ceiling, 300 more frames at 0.01 each would bring the pitch to about 3.51.
        frames(300);
        EXPECT_GT(pitch(), ceiling) << level;
        // The pitch may pass the ceiling by one step: from just under 0.8 it can reach 0.81. The
        // extra 0.0001 is for rounding.
        EXPECT_LE(pitch(), ceiling + 0.0101f) << level;
    }
}

TEST_F(CarAudio, ReleasingTheGasLowersThePitchToJustBelowPointSix) {
    start_level(1);
    set_pitch(0.8f);
    pedals().apply_gas = false;
    frames(1);
    EXPECT_NEAR(pitch(), 0.78f, 1e-4);
    // The fall is 0.02 a frame, so 100 frames would take off 2.0 if it did not stop. The last step
    // starts at about 0.6 or above, so it ends no lower than 0.58.
    frames(100);
    EXPECT_LT(pitch(), 0.6f);
    EXPECT_GE(pitch(), 0.58f - 1e-4);
}

TEST_F(CarAudio, ReversingRaisesThePitchEvenWithTheBrakeHeld) {
    start_level(4);
    set_pitch(1.0f);
    pedals().apply_gas = true;
    pedals().isForwardGear = false;
    // The brake is held as well, yet with the forward gear off the pitch still rises by the usual
    // 0.01.
    pedals().apply_brakes = true;
    frames(1);
    EXPECT_NEAR(pitch(), 1.01f, 1e-4);
}

TEST_F(CarAudio, AMachineNotTaggedMaincarAtStartStaysSilentUntilAudioControl) {
    std::string text = R"({"objects": [{"name": "Car", "components": [
        {"type": "AudioSource", "playOnAwake": false},
        {"type": "CarAudioController", "carIdle_audio": {"ref": "."}}]}]})";
    write("scenes/B.json", text);
    std::string e;
    ASSERT_TRUE(engine().scenes().load_now("B", &e)) << e;
    frames(2);
    auto* audio = car().get_component<CarAudioController>();
    // Two frames have passed, so this is the state after the start step, not before it.
    EXPECT_FALSE(audio->carscript);
    car().set_tag("Maincar");
    audio->AudioControl();
    EXPECT_FALSE(audio->carscript) << "no CarController on the machine";
    // Looping is set even though no CarController was found.
    EXPECT_TRUE(car().get_component<AudioSource>()->loop);
}

}  // namespace
}  // namespace bw::test
