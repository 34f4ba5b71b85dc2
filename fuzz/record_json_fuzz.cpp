// The progress record from arbitrary text: whatever reads must write text that reads back
// to the same text (the save survives a load and a save unchanged); repaired over a shipped
// record it must be a playable record within the bounds, and stay as it is when read again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/store/record_json.h"
#include "progress/game_data.h"

namespace {

// A shipped record to repair over: two levels (the first open), one of each of the others.
const bw::GameData& shipped() {
    static const bw::GameData record = [] {
        bw::GameData g;
        g.data.levelModel.resize(2);
        g.data.levelModel[0].locked = false;
        g.data.levelModel[0].imageLink = "level1";
        g.data.robotModel.resize(1);
        g.data.robotModel[0].health = 0.5f;
        g.data.bikeModel.resize(1);
        g.data.characterModel.resize(1);
        return g;
    }();
    return record;
}

// Repairing over the shipped record: never an empty array where the shipped one has entries,
// never more than the bound, and the repaired record reads back as itself with no repair.
void check_repair(std::string_view text) {
    bw::GameData repaired;
    bw::RecordRepairResult r = bw::repair_record_json(text, shipped(), repaired, 100);
    if (!r.ok) {
        if (r.error.empty()) abort();
        return;
    }
    const auto& d = repaired.data;
    if (d.levelModel.empty() || d.robotModel.empty() || d.bikeModel.empty() ||
        d.characterModel.empty())
        abort();
    if (d.levelModel.size() > 100 || d.robotModel.size() > 100 || d.bikeModel.size() > 100 ||
        d.characterModel.size() > 100)
        abort();
    for (const auto& line : r.repairs)
        if (line.find('\n') != std::string::npos) abort();
    const std::string written = bw::to_record_json(repaired);
    bw::GameData again;
    bw::RecordRepairResult second = bw::repair_record_json(written, shipped(), again, 100);
    if (!second.ok || !second.repairs.empty() || bw::to_record_json(again) != written) {
        std::fprintf(stderr, "a repaired record does not read back as itself:\n%s\n",
                     written.c_str());
        abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    check_repair(text);
    bw::GameData first;
    bw::RecordReadResult r = bw::from_record_json(text, first);
    if (!r.ok) {
        if (r.error.empty()) abort();
        return 0;
    }
    const std::string written = bw::to_record_json(first);
    bw::GameData second;
    bw::RecordReadResult again = bw::from_record_json(written, second);
    if (!again.ok || !again.warning.empty()) {
        std::fprintf(stderr, "written record does not read back: %s%s\n%s\n", again.error.c_str(),
                     again.warning.c_str(), written.c_str());
        abort();
    }
    const std::string rewritten = bw::to_record_json(second);
    if (rewritten != written) {
        std::fprintf(stderr, "round trip changed the record:\n%s\n%s\n", written.c_str(),
                     rewritten.c_str());
        abort();
    }
    return 0;
}
