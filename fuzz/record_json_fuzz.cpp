// The progress record from arbitrary text: whatever reads must write text that reads back
// to the same text (the save survives a load and a save unchanged).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/store/record_json.h"
#include "progress/game_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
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
