#include "platform/store/prefs.h"

namespace bw {

Prefs::Prefs(const std::filesystem::path& directory) : store_(directory) {}

Prefs::~Prefs() {
    store_.flush();
}

Prefs& Prefs::of(Engine& engine) {
    if (Prefs* p = engine.find<Prefs>()) return *p;
    return engine.add(std::make_unique<Prefs>());
}

}  // namespace bw
