// Scene and template files from arbitrary bytes: parsed, built, made live for a frame and
// destroyed. A bad file must give a one-line error and no objects; nothing may crash or leak.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/scene_builder.h"

namespace {

namespace fs = std::filesystem;

// A component with a field of every kind a scene file can give.
class Sample : public bw::Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    double weight = 0;
    std::string label;
    bw::Vec2 size;
    bw::Vec3 offset;
    bw::Quat turn;
    bw::Color tint;
    std::vector<int> steps;
    std::vector<bw::Vec3> points;
    bw::Value extra;
    bw::Ref<bw::GameObject> target;
    bw::Ref<bw::Transform> anchor;
    bw::Ref<Sample> peer;
    std::vector<bw::Ref<bw::GameObject>> targets;
    std::vector<bw::Binding> onPing;

    static void describe(bw::Describe<Sample>& d) {
        d.field("flag", &Sample::flag)
            .field("count", &Sample::count)
            .field("speed", &Sample::speed)
            .field("weight", &Sample::weight)
            .field("label", &Sample::label)
            .field("size", &Sample::size)
            .field("offset", &Sample::offset)
            .field("turn", &Sample::turn)
            .field("tint", &Sample::tint)
            .field("steps", &Sample::steps)
            .field("points", &Sample::points)
            .field("extra", &Sample::extra)
            .field("target", &Sample::target)
            .field("anchor", &Sample::anchor)
            .field("peer", &Sample::peer)
            .field("targets", &Sample::targets)
            .field("onPing", &Sample::onPing)
            .method("Ping", &Sample::Ping)
            .method("SetCount", &Sample::SetCount)
            .method("SetLabel", &Sample::SetLabel)
            .method("Pulse", &Sample::Pulse);
    }
    void Ping() { ++count; }
    void SetCount(int n) { count = n; }
    void SetLabel(const std::string& s) { label = s; }
    bw::Sequence Pulse() {
        co_await bw::next_frame();
        ++count;
    }

protected:
    void on_start() override {
        // Bindings fire as a button would, and a sequence runs across the frame.
        bw::invoke_all(onPing);
        start(Pulse());
    }
};

struct Env {
    fs::path dir;
    std::unique_ptr<bw::Engine> engine;

    Env() {
        bw::types().add<Sample>("Sample");
        bw::debug_log().set_echo(false);
        std::string pattern = (fs::temp_directory_path() / "bw_scene_fuzz_XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        dir = pattern;
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "resources" / "Shop");
        write("build.json", R"({"scenes": ["A"]})");
        // Templates the input may name.
        write("resources/Shop/Truck.json",
              R"({"objects": [{"name": "Truck", "components": [{"type": "Sample",
                  "target": {"ref": "/Truck/Wheels"}}], "children": [{"name": "Wheels"}]}]})");
        write("resources/Loop.json",
              R"({"objects": [{"name": "L", "children": [{"template": "Loop"}]}]})");
        write("resources/Two.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
        write("resources/Broken.json", R"({"objects": [)");
        engine = std::make_unique<bw::Engine>(dir.string());
        std::string error;
        if (!engine->scenes().read_build_order(&error)) abort();
    }
    ~Env() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const std::string& rel, const std::string& text) const {
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
};

Env& env() {
    static Env e;
    return e;
}

// A failed build must say why on one line.
void check_error(const std::string& error) {
    if (error.empty() || error.find('\n') != std::string::npos) abort();
}

// Runs a frame over what was made, then removes it all.
void run_and_clear(bw::Engine& engine) {
    engine.frame(1.0f / 60);
    engine.frame(1.0f / 60);
    engine.world().destroy_scene_objects();
    engine.frame(1.0f / 60);
    bw::debug_log().clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bw::Engine& engine = *env().engine;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    bw::JsonResult json = bw::parse_json(text);
    if (!json) {
        check_error(json.error);
        return 0;
    }

    // As a scene file.
    std::string error;
    std::shared_ptr<bw::SceneData> scene = bw::build_scene(engine, *json.value, "fuzz.json", error);
    if (scene) {
        engine.world().attach(std::move(scene->objects));
        scene.reset();
        run_and_clear(engine);
    } else {
        check_error(error);
    }

    // As a template instantiated through the resources.
    bw::Template tmpl{"Fuzz", "resources/Fuzz.json", *json.value};
    error.clear();
    if (engine.resources().instantiate(tmpl, nullptr, &error))
        run_and_clear(engine);
    else
        check_error(error);
    return 0;
}
