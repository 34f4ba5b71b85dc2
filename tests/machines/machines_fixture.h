// An engine with UI, audio and the game's types, for the tests of the tool-joint input and
// drivers: the scene is a canvas of tool sliders (by their fixed names, at rest), a gameplay
// sound manager whose working sound is "tool", and whatever machines a test adds.
#pragma once

#include <string>

#include "game/game_types.h"
#include "gameplay/gameconstant.h"
#include "gameplay/sound_manager.h"
#include "machines/tool_input.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_types.h"
#include "tests/platform/audio/audio_fixture.h"

namespace bw::test {

inline std::string tool_slider(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "Rect", "size": [200, 30]}, {"type": "Slider", "value": 0.5}]})";
}

class MachinesTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        register_ui_types();
        register_game_types();
        wav("tool", 2.0);
        saved_level_ = Gameconstant::selectedlevel;
        clear_flags();
    }
    void TearDown() override {
        AudioTest::TearDown();
        Gameconstant::selectedlevel = saved_level_;
        clear_flags();
    }
    void configure(Engine& engine) override {
        engine.set_screen_size(800, 480);
        UI::of(engine);
    }
    static void clear_flags() {
        ExcavatorWorkingToolsInput::rotatecrane = ExcavatorWorkingToolsInput::rotateup = false;
        ExcavatorWorkingToolsInput::craneextend = ExcavatorWorkingToolsInput::CraneToolflag = false;
        ExcavatorWorkingToolsInput::speed = 0;
        CraneWrokingToolInput::rotatecraneflag = CraneWrokingToolInput::rotateupflag = false;
        CraneWrokingToolInput::craneextendflag = false;
        CraneWrokingToolInput::speed = 0;
        DumperWorkingToolInput::DumperBackBodyFlag = DumperWorkingToolInput::DumperBackBarFlag =
            false;
        LoaderTruckToolInput::loaderBar = false;
        PlowTruckToolInput::PlowHead = false;
    }
    /// Loads the canvas of every tool slider, the sound manager and `objects` (JSON objects,
    /// comma-separated), then runs one frame.
    void load_machines(const std::string& objects) {
        std::string sliders;
        for (const char* n : {"ExcavatorUpperRoate", "ExcavatorDipper", "ExcavatorBoom",
                              "ExcavatorTool", "CraneUpperRoate", "CraneDipper", "CraneBoom",
                              "DumperBack", "DumperBar", "LoaderArm", "PlowHead"})
            sliders += (sliders.empty() ? "" : ", ") + tool_slider(n);
        load(R"({"objects": [
            {"name": "Sound", "components": [
                {"type": "AudioSource", "playOnAwake": false},
                {"type": "SoundManager", "source": {"ref": "."}, "collision": {"asset": "sounds/tool"}}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
             sliders + "]}" + (objects.empty() ? "" : ", " + objects) + "]}");
        frame();
    }
    void frame(int n = 1, float dt = 1.0f / 60) { frames(n, dt); }
    GameObject& object(const std::string& path) {
        GameObject* o = engine().world().find_path(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    Slider& slider(const std::string& name) {
        return *object("/Canvas/" + name).get_component<Slider>();
    }
    void set_slider(const std::string& name, float v) { slider(name).set_value(v, false); }
    /// Calls an operation of the component on `path` by its reflected name, as a binding does.
    void call(const std::string& path, const char* type, const char* op) {
        Component* c = object(path).get_component(type);
        ASSERT_NE(c, nullptr) << path << " " << type;
        const MethodInfo* m = c->type_info().method(op, 0);
        ASSERT_NE(m, nullptr) << op;
        ReadContext ctx;
        m->invoke(c->type_info().root_of(c), nullptr, ctx);
    }
    bool joint_sound_plays() { return at("/Sound").is_playing_clip("tool"); }

    int saved_level_ = 1;
};

}  // namespace bw::test
