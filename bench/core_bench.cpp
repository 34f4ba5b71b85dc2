// Engine core: the cost of a frame over many components, of resuming many timed sequences,
// of loading a large scene file, and of saving a full progress record.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/store/prefs.h"
#include "platform/store/record_json.h"
#include "progress/game_data.h"

namespace {

namespace fs = std::filesystem;

constexpr int kComponents = 10'000;
// Has to stay a multiple of 100: the sequence case spreads this number over kSequences / 100
// components and then checks the exact total.
constexpr int kSequences = 10'000;
constexpr int kGroups = 1'000;     // root objects of the generated scene
constexpr int kItemsPerGroup = 9;  // children of each root: 10,000 objects in all
constexpr float kFrame = 1.0f / 60;

// A component whose per-frame steps do nothing: measures the engine's own frame cost.
class Idle : public bw::Component {
public:
    static void describe(bw::Describe<Idle>&) {}
};

// A component that waits a frame, forever.
class Waiter : public bw::Component {
public:
    int resumed = 0;
    static void describe(bw::Describe<Waiter>&) {}
    bw::Sequence loop() {
        while (true) {
            co_await bw::next_frame();
            ++resumed;
        }
    }
};

// Authored fields of several kinds, as a scene component has them.
class Crate : public bw::Component {
public:
    float mass = 1;
    int count = 0;
    std::string label;
    bw::Vec3 offset;
    bw::Color tint = bw::Color::white();
    std::vector<float> weights;
    // These names are the JSON keys that big_scene() writes for a Crate, so the two have to change
    // together.
    static void describe(bw::Describe<Crate>& d) {
        d.field("mass", &Crate::mass)
            .field("count", &Crate::count)
            .field("label", &Crate::label)
            .field("offset", &Crate::offset)
            .field("tint", &Crate::tint)
            .field("weights", &Crate::weights);
    }
};

// Carries a reference to another object, which big_scene() writes as {"ref": path}, so the load
// case covers references as well as plain values.
class Link : public bw::Component {
public:
    bw::Ref<bw::GameObject> target;
    bool armed = false;
    std::string note;
    static void describe(bw::Describe<Link>& d) {
        d.field("target", &Link::target).field("armed", &Link::armed).field("note", &Link::note);
    }
};

// Runs at the start of each case that uses these types or a scene with them. The benchmark library
// may call a case function several times while it settles the iteration count, so the same names
// are added repeatedly in one process.
void register_bench_types() {
    bw::types().add<Idle>("Idle");
    bw::types().add<Waiter>("Waiter");
    bw::types().add<Crate>("Crate");
    bw::types().add<Link>("Link");
}

// A temporary assets folder, removed at the end of the case.
class TempAssets {
public:
    TempAssets() {
        std::string pattern = (fs::temp_directory_path() / "bw_core_bench_XXXXXX").string();
        // On failure dir_ stays empty, which is what ok() tests; the folders and build.json are
        // then not written.
        if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
        if (ok()) {
            fs::create_directories(dir_ / "scenes");
            fs::create_directories(dir_ / "resources");
            // The scene list names "Big" for every case, but only the load case writes
            // scenes/Big.json.
            write("build.json", R"({"scenes": ["Big"]})");
        }
    }
    // The cases declare their TempAssets before the Engine, so the engine is destroyed first and
    // its files are no longer in use when the folder goes.
    ~TempAssets() {
        if (ok()) fs::remove_all(dir_);
    }
    // Each object owns its folder; a copy would delete it while the other still used it.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    bool ok() const { return !dir_.empty(); }
    const fs::path& dir() const { return dir_; }
    // `rel` is relative to the temporary folder and its parent must exist. The stream is a
    // temporary, so the file is closed when the statement ends and can be read straight after.
    void write(const std::string& rel, const std::string& text) const {
        std::ofstream(dir_ / rel, std::ios::binary) << text;
    }

private:
    fs::path dir_;
};

// Keeps log lines out of the benchmark's output and drops the entries left by an earlier case.
void quiet() {
    bw::debug_log().set_echo(false);
    bw::debug_log().clear();
}

// Spreads the components over as many objects, one Idle each, so the time covers walking the
// objects as well as their components.
void BM_FrameOverIdleComponents(benchmark::State& state) {
    register_bench_types();
    quiet();
    TempAssets assets;
    bw::Engine engine(assets.dir().string());
    for (int i = 0; i < kComponents; ++i)
        engine.world().create_object("Idle " + std::to_string(i)).add_component<Idle>();
    engine.frame(kFrame);  // start steps
    for (auto _ : state)
        engine.frame(kFrame);
    // The two flags turn the total into time per component: elapsed time divided by iterations
    // times kComponents. A frame of 1 ms would show as 100 ns.
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(kComponents),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOverIdleComponents)->Unit(benchmark::kMicrosecond);

void BM_ResumeWaitingSequences(benchmark::State& state) {
    register_bench_types();
    quiet();
    TempAssets assets;
    bw::Engine engine(assets.dir().string());
    auto& holder = engine.world().create_object("Waiters");
    std::vector<Waiter*> waiters;
    // 10,000 / 100 gives 100 components on one object, and the loop below starts 10,000 / 100 =
    // 100 sequences on each, which makes 10,000 again.
    for (int i = 0; i < kSequences / 100; ++i)
        waiters.push_back(&holder.add_component<Waiter>());
    for (Waiter* w : waiters)
        for (int i = 0; i < kSequences / static_cast<int>(waiters.size()); ++i)
            w->start(w->loop());
    // An untimed frame, so that the work of the first one after starting the sequences stays out
    // of the measurement.
    engine.frame(kFrame);
    for (auto _ : state)
        engine.frame(kFrame);
    // loop() never returns, so every sequence should still be alive. If some had ended, the
    // division by kSequences below would give too low a cost for each.
    if (engine.world().sequence_count() != static_cast<size_t>(kSequences))
        state.SkipWithError("sequences ended early");
    state.counters["per_sequence"] = benchmark::Counter(
        static_cast<double>(kSequences),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeWaitingSequences)->Unit(benchmark::kMicrosecond);

// 1,000 groups of ten objects; every object carries a Crate and a Link to an object of
// another group, by absolute path.
std::string big_scene() {
    std::string s = "{\"objects\": [\n";
    // Writes one object without its closing brace, so that the caller can append "children" to a
    // root before closing it. An `i` of -1 means the group's root, otherwise it is the child's
    // index.
    auto item = [](int g, int i) {
        std::string name = i < 0 ? "Group " + std::to_string(g) : "Item " + std::to_string(i);
        // 7 and 1,000 share no factor, so each group is the target of exactly one other: group 0
        // points to 3, group 999 to 996. No group hits itself, since 6g + 3 is odd and cannot be a
        // multiple of 1,000.
        int other = (g * 7 + 3) % kGroups;
        // A root links to a root and a child to a child, the next index along: item 0 to item 1,
        // and item 8 back round to item 0.
        std::string target = "/Group " + std::to_string(other) +
                             (i < 0 ? "" : "/Item " + std::to_string((i + 1) % kItemsPerGroup));
        return "{\"name\": \"" + name + "\", \"tag\": \"Crate\", \"position\": [" +
               std::to_string(g) + ", 0.5, " + std::to_string(i) +
               "], \"rotation\": [0, 90, 0], \"components\": [" +
               "{\"type\": \"Crate\", \"mass\": 12.5, \"count\": " + std::to_string(i + 1) +
               ", \"label\": \"crate " + std::to_string(g) + "\", \"offset\": [1, 2.5, -3]," +
               " \"tint\": [0.2, 0.4, 0.6, 1], \"weights\": [0.1, 0.2, 0.3]}, " +
               "{\"type\": \"Link\", \"target\": {\"ref\": \"" + target +
               "\"}, \"armed\": true, \"note\": \"next\"}]";
    };
    for (int g = 0; g < kGroups; ++g) {
        if (g > 0) s += ",\n";
        s += item(g, -1) + ", \"children\": [";
        for (int i = 0; i < kItemsPerGroup; ++i) {
            if (i > 0) s += ", ";
            s += item(g, i) + "}";
        }
        s += "]}";
    }
    s += "\n]}\n";
    return s;
}

void BM_LoadSceneFile(benchmark::State& state) {
    register_bench_types();
    quiet();
    TempAssets assets;
    // The text is built and written before the timed loop; only load_now() is measured.
    const std::string text = big_scene();
    assets.write("scenes/Big.json", text);
    bw::Engine engine(assets.dir().string());
    std::string error;
    if (!engine.scenes().read_build_order(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        // Each load replaces the previous copy of the scene, as a real load does.
        if (!engine.scenes().load_now("Big", &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    size_t objects = 0;
    engine.world().for_each_object([&](bw::GameObject&) { ++objects; });
    // 1,000 * (9 + 1) = 10,000. Counting after the loop also shows that each load replaced the one
    // before, as copies left behind would raise the number.
    if (objects != static_cast<size_t>(kGroups * (kItemsPerGroup + 1)))
        state.SkipWithError("the scene has the wrong number of objects");
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMillisecond);

// The game's progress record, full: ten levels, three robots, four bikes, two foxes.
bw::GameData full_progress() {
    bw::GameData g;
    for (int i = 0; i < 10; ++i) {
        bw::LevelModelFly l;
        l.levelTitle = "Level " + std::to_string(i + 1);
        l.levelDescription = "Rebuild span " + std::to_string(i + 1) + " of the river bridge";
        l.totalEnemies = 4 + i;
        // Integer division raises this by one every three levels: 2, 2, 2, 3, 3, 3, 4, 4, 4, 5.
        l.maxInWaves = 2 + i / 3;
        l.playerType = i % 2 ? "Bike" : "Robot";
        // Levels 1 to 6 are open and 7 to 10 locked, so the record holds both states.
        l.locked = i > 5;
        l.unlockNextOnSucces = true;
        l.imageLink = "sprites/levels/level" + std::to_string(i + 1);
        l.objective = "Place " + std::to_string(3 + i) + " beams";
        g.data.levelModel.push_back(l);
    }
    for (int i = 0; i < 3; ++i)
        g.data.robotModel.push_back(
            {{}, 0.5f + 0.1f * static_cast<float>(i), 0.25f, 0.75f, 0.125f});
    for (int i = 0; i < 4; ++i)
        g.data.bikeModel.push_back({{}, 0.3f, 0.6f + 0.05f * static_cast<float>(i), 0.9f, 0.45f});
    g.data.characterModel.resize(2);
    return g;
}

// Times the whole path of a save: turning the record into JSON, setting two keys and flushing the
// store.
void BM_FlushProgressThroughPrefs(benchmark::State& state) {
    quiet();
    TempAssets assets;
    if (!assets.ok()) {
        state.SkipWithError("cannot create a temporary directory");
        return;
    }
    bw::Engine engine(assets.dir().string());
    // The save folder lies inside the temporary one and is removed with it. The engine owns the
    // store and is destroyed before `assets`.
    auto& prefs = engine.add(std::make_unique<bw::Prefs>(assets.dir() / "save"));
    // A store that is not persistent would not measure writing to disk, so the case is skipped
    // with the store's own error.
    if (!prefs.is_persistent()) {
        state.SkipWithError(prefs.last_error().c_str());
        return;
    }
    bw::GameData progress = full_progress();
    size_t bytes = 0;
    int n = 0;
    for (auto _ : state) {
        // A change every time, so that every flush writes.
        progress.data.levelModel[0].totalEnemies = ++n;
        std::string json = bw::to_record_json(progress);
        prefs.set_string("GameState", json);
        prefs.set_int("CurrentLevel", n % 10);
        if (!prefs.flush()) {
            state.SkipWithError(prefs.last_error().c_str());
            break;
        }
        // Keeps the size of the last record only; it grows slightly with the digits of `n`.
        bytes = json.size();
    }
    state.counters["record_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FlushProgressThroughPrefs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
