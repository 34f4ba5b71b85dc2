// Save store: the cost of saving the game's progress, one flush of a full ten-level record.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/store/kv_store.h"

namespace {

namespace fs = std::filesystem;

// A progress record shaped like the game's: ten levels with their tasks and best results.
std::string progress_json(std::int64_t revision) {
    // The revision is the one part that varies between calls, so records built with different
    // revisions differ while the rest stays fixed.
    std::string json = "{\"revision\":" + std::to_string(revision) + ",\"levels\":[";
    for (int level = 0; level < 10; ++level) {
        if (level > 0) json += ',';
        // Levels 0 to 5 count as completed and stars cycle through 0, 1, 2, 3. std::to_string
        // prints a double with six decimals, so level 2 gets 2 stars and a bestTime of 120.250000.
        json += "{\"index\":" + std::to_string(level) + ",\"name\":\"Level " +
                std::to_string(level + 1) +
                "\",\"unlocked\":true,\"completed\":" + (level < 6 ? "true" : "false") +
                ",\"stars\":" + std::to_string(level % 4) +
                ",\"bestTime\":" + std::to_string(95.25 + level * 12.5) + ",\"tasks\":[";
        for (int task = 0; task < 4; ++task) {
            if (task > 0) json += ',';
            // Level 3, task 2 becomes id task_3_2, not done, with 5 attempts and a best score of
            // 2003.
            json += "{\"id\":\"task_" + std::to_string(level) + "_" + std::to_string(task) +
                    "\",\"done\":" + (task < 2 ? "true" : "false") +
                    ",\"attempts\":" + std::to_string(task + level) +
                    ",\"bestScore\":" + std::to_string(1000 * task + level) + "}";
        }
        json += "]}";
    }
    json += "]}";
    return json;
}

void BM_FlushProgressRecord(benchmark::State& state) {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the real
    // path can be read from it only after the call.
    std::string pattern = (fs::temp_directory_path() / "bw_store_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("cannot create a temporary directory");
        return;
    }
    const fs::path dir = pattern;
    {
        // The store lives in an inner block so that it is destroyed before the directory it was
        // opened on is removed.
        bw::KeyValueStore store(dir);
        if (!store.is_persistent()) {
            state.SkipWithError(store.last_error().c_str());
            return;
        }
        std::int64_t revision = 0;
        std::size_t bytes = 0;
        // Building the JSON and the six set calls are timed together with the flush.
        for (auto _ : state) {
            // A new revision on each pass changes the record and Coins, so no pass saves the same
            // values as the one before.
            ++revision;
            const std::string record = progress_json(revision);
            const auto n = static_cast<std::int32_t>(revision);
            store.set_string("GameState", record);
            store.set_int("CurrentLevel", n % 10);
            store.set_int("Coins", n);
            store.set_int("SoundOn", n % 2);
            store.set_int("MusicVolume", n % 100);
            store.set_int("TutorialShown", 1);
            if (!store.flush()) {
                // SkipWithError does not leave the loop by itself; the break does, and the
                // directory is still removed below.
                state.SkipWithError(store.last_error().c_str());
                break;
            }
            bytes = record.size();
        }
        // Size of the last record flushed, or 0 if the first flush failed.
        state.counters["record_bytes"] = static_cast<double>(bytes);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_FlushProgressRecord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
