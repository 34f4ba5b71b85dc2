// An engine on a temporary assets folder with the UI and Input subsystems, UI scenes
// written as JSON, and a Recorder component that bindings call.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_types.h"
#include "tests/platform/core/core_fixture.h"

namespace bw::test {

/// Records every call made to it, in order: "click A", "down 0.25", ...
class Recorder : public Component {
public:
    static std::vector<std::string>& log() {
        static std::vector<std::string> l;
        return l;
    }
    static void describe(Describe<Recorder>& d) {
        d.method("Note", &Recorder::Note)
            .method("Down", &Recorder::Down)
            .method("Changed", &Recorder::Changed)
            .method("Up", &Recorder::Up);
    }
    void Note(std::string s) { log().push_back(std::move(s)); }
    void Down(float v) { log().push_back("down " + show(v)); }
    void Changed(float v) { log().push_back("value " + show(v)); }
    void Up(float v) { log().push_back("up " + show(v)); }

    static std::string show(float v) {
        std::ostringstream s;
        s.precision(3);
        s << v;
        return s.str();
    }
};

/// A binding that calls Recorder.Note(word) on /Rec.
inline std::string note(const std::string& word) {
    return R"({"target": {"ref": "/Rec"}, "type": "Recorder", "method": "Note", "arg": ")" + word +
           R"("})";
}
/// A binding that calls Recorder.METHOD(value) on /Rec with the event's value.
inline std::string call(const std::string& method) {
    return R"({"target": {"ref": "/Rec"}, "type": "Recorder", "method": ")" + method + R"("})";
}

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        register_ui_types();
        types().add<Recorder>("Recorder");
        Recorder::log().clear();
        write("build.json", R"({"scenes": ["T"]})");
    }
    void configure(Engine& engine) override {
        engine.set_screen_size(800, 480);
        UI::of(engine);
    }
    UI& ui() { return UI::of(engine()); }
    Input& input() { return Input::of(engine()); }

    /// Loads a scene of a canvas holding `children` (JSON objects) and a /Rec recorder,
    /// then runs one frame.
    void load_canvas(const std::string& children, const std::string& canvas_extra = "") {
        write("scenes/T.json", R"({"objects": [
            {"name": "Rec", "components": [{"type": "Recorder"}]},
            {"name": "Canvas", "components": [{"type": "Canvas")" +
                                   canvas_extra + R"(}], "children": [)" + children + "]}]}");
        std::string e;
        ASSERT_TRUE(engine().scenes().load_now("T", &e)) << e;
        frame();
    }
    GameObject& at(const std::string& path) {
        GameObject* o = engine().world().find_path(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    template <class T>
    T& comp(const std::string& path) {
        T* c = at(path).get_component<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine().frame(1.0f / 60);
    }
    ScreenRect rect(const std::string& path) {
        ui().layout();
        auto r = ui().rect_of(at(path));
        EXPECT_TRUE(r.has_value()) << path << " is not laid out";
        return r.value_or(ScreenRect{});
    }
    const std::vector<std::string>& log() { return Recorder::log(); }
};

/// A UI object JSON with a Rect: anchor [ax, ay], pos, size, extra components and children.
inline std::string element(const std::string& name, const std::string& rect,
                           const std::string& components = "", const std::string& extra = "") {
    std::string comps = R"({"type": "Rect", )" + rect + "}";
    if (!components.empty()) comps += ", " + components;
    return R"({"name": ")" + name + R"(", "components": [)" + comps + "]" + extra + "}";
}

}  // namespace bw::test
