// A temporary assets folder and an engine on it, for core tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/engine.h"

namespace bw::test {

/// Records lifecycle events of every Probe, in order: "awake A", "start B", ...
inline std::vector<std::string>& events() {
    // A static inside an inline function is one object for the whole program, so every test file
    // shares this list. It outlives each engine, which lets tests check what was logged during
    // teardown.
    static std::vector<std::string> list;
    return list;
}

// The component the core tests place in scenes. Lifecycle steps are logged to events() with the
// label, while repeated steps go to the counters, so a long run does not flood the list.
class Probe : public Component {
public:
    std::string label = "probe";
    int updates = 0;
    int fixed_updates = 0;
    int calls = 0;
    float value = 0;
    Ref<GameObject> other;
    std::vector<Binding> onPing;

    // These strings are the names used by scene JSON, invoke, send_message and bindings in the
    // tests. Renaming one breaks those uses without a compile error.
    static void describe(Describe<Probe>& d) {
        d.field("label", &Probe::label)
            .field("value", &Probe::value)
            .field("other", &Probe::other)
            .field("onPing", &Probe::onPing)
            .method("Ping", &Probe::Ping)
            .method("SetValue", &Probe::SetValue)
            .method("Wait", &Probe::Wait);
    }
    void Ping() {
        ++calls;
        events().push_back("ping " + label);
    }
    void SetValue(float v) { value = v; }
    // A coroutine that reads label again after its wait, so the probe must still exist whenever it
    // is resumed.
    Sequence Wait() {
        events().push_back("wait begins " + label);
        co_await seconds(1);
        events().push_back("wait ends " + label);
    }

protected:
    void awake() override { events().push_back("awake " + label); }
    void on_enable() override { events().push_back("enable " + label); }
    void on_start() override { events().push_back("start " + label); }
    void update() override {
        if (updates++ == 0) events().push_back("first update " + label);
    }
    void fixed_update() override { ++fixed_updates; }
    void on_disable() override {
        events().push_back("disable " + label);
        // The extra line tells a disable caused by destruction from an ordinary one, where the
        // object is not yet marked as destroyed.
        if (game_object().is_destroyed()) events().push_back("disable as it goes " + label);
    }
    void on_destroy() override { events().push_back("destroy " + label); }
};

inline void register_test_types() {
    types().add<Probe>("Probe");
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_test_types();
        events().clear();
        // The process id and the test name keep test processes running side by side out of each
        // other's folders. A leftover folder of the same name is removed first.
        dir_ = std::filesystem::temp_directory_path() /
               ("bw_core_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "resources");
        // The order gives the build indices: A is 0 and B is 1.
        write("build.json", R"({"scenes": ["A", "B"]})");
        debug_log().set_echo(false);
        debug_log().clear();
    }
    void TearDown() override {
        // The engine goes first, so its folder still exists while it shuts down.
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }
    void write(const std::string& rel, const std::string& text) {
        std::filesystem::path p = dir_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // Creates the engine on first use, so a test can write its files beforehand. After engine_ is
    // reset, the next call makes a fresh one.
    Engine& engine() {
        if (!engine_) {
            engine_ = std::make_unique<Engine>(dir_.string());
            std::string e;
            EXPECT_TRUE(engine_->scenes().read_build_order(&e)) << e;
            configure(*engine_);
        }
        return *engine_;
    }
    /// Sets up a newly made engine (fixtures of other modules add their subsystems).
    virtual void configure(Engine&) {}
    // At the default step 60 frames are about one second of game time.
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i)
            engine().frame(dt);
    }
    int count(const std::string& e) {
        int n = 0;
        for (const auto& x : events())
            n += x == e;
        return n;
    }
    int index_of(const std::string& e) {
        for (size_t i = 0; i < events().size(); ++i)
            if (events()[i] == e) return static_cast<int>(i);
        // Stands for an event that was not logged, and compares lower than every real index.
        return -1;
    }

    std::filesystem::path dir_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace bw::test
