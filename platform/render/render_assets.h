// Render assets named in scene files: textures ({"asset": PATH} of a PNG/JPG picture), meshes
// (a Wavefront OBJ file) and fonts (a TTF file). They load through the engine's Resources on
// the CPU, so a bad path or a broken file is a load error headless too; the Graphics
// subsystem uploads them to the GPU when it first draws them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/codec.h"
#include "platform/render/font.h"
#include "platform/render/mesh.h"
#include "platform/render/picture.h"

namespace bw {

class Resources;

/// A texture picked by asset path; `image` is the decoded picture once loaded.
struct TextureAsset {
    std::string path;  ///< relative to the assets folder, without extension; empty: none
    std::shared_ptr<const Picture> image;

    bool empty() const { return path.empty(); }
    bool operator==(const TextureAsset& o) const { return path == o.path; }
};

/// Registers the Picture, MeshData and Font loaders on `resources` (idempotent).
void register_render_loaders(Resources& resources);

/// The decoded picture of a texture asset; nullptr and a one-line `error` when it is missing
/// or cannot be decoded.
std::shared_ptr<const Picture> load_texture_image(Resources& resources, std::string_view path,
                                                  std::string* error);
/// A mesh asset (OBJ); nullptr and a one-line `error` on failure.
std::shared_ptr<const MeshData> load_mesh_asset(Resources& resources, std::string_view path,
                                                std::string* error);
/// A font asset (TTF); nullptr and a one-line `error` on failure.
std::shared_ptr<const Font> load_font_asset(Resources& resources, std::string_view path,
                                            std::string* error);

/// Parses Wavefront OBJ text (v, vt, vn, f with polygons fanned into triangles; other
/// statements are ignored). `source` names the text in errors. Texture v runs upwards in OBJ
/// and is flipped to our top-down pictures.
bool parse_obj(std::string_view text, const std::string& source, MeshData* out, std::string* error);

/// Textures: {"asset": PATH} or null for none. The picture is loaded while the file is read,
/// so a missing or broken one is an error at that JSON path.
template <>
struct Codec<TextureAsset> {
    static bool read(const Value& v, TextureAsset& out, ReadContext& ctx);
    static Value write(const TextureAsset& t);
};

/// Reads {"asset": PATH}; false (error recorded) when `v` is not of that form.
bool read_asset_path(const Value& v, std::string* path, ReadContext& ctx);
/// {"asset": PATH}.
Value asset_value(const std::string& path);

}  // namespace bw
