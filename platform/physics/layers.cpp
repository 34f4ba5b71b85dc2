#include "platform/physics/layers.h"

#include <array>

namespace bw {

namespace {

// The fixed names; the game's own layers go in the free slots.
constexpr std::array<std::string_view, kLayerCount> kLayerNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI",
};

}  // namespace

std::string_view layer_name(int index) {
    if (index < 0 || index >= kLayerCount) return {};
    return kLayerNames[static_cast<size_t>(index)];
}

int layer_index(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        if (kLayerNames[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

}  // namespace bw
