// Physics layers: 32 numbered layers with names, used by ray masks and by the
// world's layer collision table. Layers without a name are free for the game.
#pragma once

#include <cstdint>
#include <string_view>

namespace bw {

inline constexpr int kLayerCount = 32;
inline constexpr int kDefaultLayer = 0;
inline constexpr int kIgnoreRaycastLayer = 2;

/// Every layer.
inline constexpr uint32_t kAllLayers = 0xffffffffu;
/// What rays hit unless told otherwise: every layer but "Ignore Raycast".
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

/// Name of layer `index` (0..31); empty when the layer is unnamed or out of range.
std::string_view layer_name(int index);
/// Index of the layer called `name`, or -1 when no layer has that name.
int layer_index(std::string_view name);
/// Mask bit of layer `index` (0 when out of range).
constexpr uint32_t layer_bit(int index) {
    return index >= 0 && index < kLayerCount ? 1u << index : 0u;
}

}  // namespace bw
