// OBJ meshes from arbitrary text: a mesh that parses has consistent arrays and in-range
// indices; one that does not gives a one-line error naming the mesh.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/printable.h"
#include "platform/render/mesh.h"
#include "platform/render/render_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    bw::MeshData mesh;
    std::string error;
    if (!bw::parse_obj(text, "fuzz.obj", &mesh, &error)) {
        if (error.rfind("mesh fuzz.obj: ", 0) != 0 || error.find('\n') != std::string::npos)
            __builtin_trap();
        if (!bw::is_one_line_utf8(error)) {
            std::fprintf(stderr, "error with a raw byte: %s\n", error.c_str());
            __builtin_trap();
        }
        return 0;
    }
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) __builtin_trap();
    if (mesh.normals.size() != mesh.positions.size() || mesh.uvs.size() != mesh.positions.size())
        __builtin_trap();
    for (std::uint32_t i : mesh.indices)
        if (i >= mesh.positions.size()) __builtin_trap();
    return 0;
}
