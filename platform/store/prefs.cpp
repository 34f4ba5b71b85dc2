/*
 * Passes saves on to the store and finds or adds the engine's instance.
 */
#include "platform/store/prefs.h"

namespace bw {

Prefs::Prefs(const std::filesystem::path& directory) : store_(directory) {}

Prefs::~Prefs() {
    // Calls the store directly, so a failed write here does not reach the sink.
    store_.flush();
}

bool Prefs::flush() {
    const bool ok = store_.flush();
    if (!ok && store_.is_persistent() && failure_sink_) failure_sink_(store_.last_error());
    return ok;
}

Prefs& Prefs::of(Engine& engine) {
    if (Prefs* p = engine.find<Prefs>()) return *p;
    return engine.add(std::make_unique<Prefs>());
}

}  // namespace bw
