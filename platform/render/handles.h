// Handles of GPU resources owned by the Renderer. Zero is "none"; a handle whose resource
// was destroyed draws nothing (meshes) or as plain white (textures).
#pragma once

#include <cstdint>

namespace bw {

struct MeshId {
    std::uint32_t value = 0;
    constexpr explicit operator bool() const { return value != 0; }
    constexpr bool operator==(const MeshId&) const = default;
};

struct TextureId {
    std::uint32_t value = 0;
    constexpr explicit operator bool() const { return value != 0; }
    constexpr bool operator==(const TextureId&) const = default;
};

}  // namespace bw
