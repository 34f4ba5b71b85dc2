// The save store's open path on a database file of arbitrary bytes. Whatever the file holds:
// no crash, a one-line error; a file taken for damaged is moved aside byte for byte and the
// store starts empty and saves; a file left alone (a newer format, one SQLite will not open)
// is unchanged; a file that opens saves and reads back.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/kv_store.h"

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
    static const fs::path dir = [] {
        const fs::path base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        std::string pattern = (base / "bw_store_fuzz_XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        return fs::path(pattern);
    }();
    return dir;
}

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void fault(const char* what, const bw::KeyValueStore& store) {
    std::fprintf(stderr, "store fault: %s (last_error: %s)\n", what, store.last_error().c_str());
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = folder();
    for (const auto& entry : fs::directory_iterator(dir))
        fs::remove_all(entry.path());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(dir / "save.db", std::ios::binary) << bytes;

    bw::KeyValueStore store(dir);
    const std::string& error = store.last_error();
    if (error.find('\n') != std::string::npos) fault("a two-line error", store);
    if (!error.empty() && error.rfind("save store: ", 0) != 0) fault("an unprefixed error", store);
    bool moved = false;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("save.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            moved = true;
            if (read_bytes(entry.path()) != bytes) fault("the moved-aside file changed", store);
        }
    }
    if (moved && (!store.is_persistent() || store.has("Level")))
        fault("a moved-aside file did not give an empty store", store);
    if (!store.is_persistent()) {
        // A newer format, or a file SQLite will not open (an unsupported format) or only read:
        // each is left exactly as it is.
        if (error.find("newer version") == std::string::npos &&
            error.find("left as it is") == std::string::npos && !store.is_read_only())
            fault("not persistent", store);
        if (moved || read_bytes(dir / "save.db") != bytes)
            fault("a file left alone changed", store);
        return 0;
    }
    store.set_int("FuzzLevel", 7);
    store.set_string("FuzzText", "saved");
    if (!store.flush()) fault("a flush failed", store);
    store.close();
    bw::KeyValueStore reopened(dir);
    if (!reopened.is_persistent() || !reopened.last_error().empty())
        fault("the saved file did not reopen", reopened);
    if (reopened.get_int("FuzzLevel") != 7 || reopened.get_string("FuzzText") != "saved")
        fault("the saved values did not read back", reopened);
    return 0;
}
