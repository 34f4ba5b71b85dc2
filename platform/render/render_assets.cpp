/*
 * Turns asset paths into shared CPU-side pictures, meshes and fonts, and reads and writes texture
 * references in scene files. The load functions register the loaders and then ask Resources, which
 * is given one loader per type; each loader finds the file by extension and decodes it. A loader
 * reports failure by returning null with the reason in its error string. The OBJ parser collects
 * the file's separate position, uv and normal lists and joins them into single vertices as faces
 * name them.
 */
#include "platform/render/render_assets.h"

#include <charconv>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/file_read.h"
#include "platform/core/printable.h"
#include "platform/core/resources.h"

namespace bw {

namespace {

std::string missing(std::string_view kind, std::string_view path, std::string_view extensions) {
    return std::string(kind) + " \"" + std::string(path) + "\" not found (looked for " +
           std::string(extensions) + " files under the assets folder)";
}

std::shared_ptr<Picture> image_loader(Resources& r, std::string_view path, std::string& error) {
    auto file = r.find_file(path, {".png", ".jpg", ".jpeg", ".tga", ".bmp"});
    if (file.empty()) {
        error = missing("texture", path, ".png/.jpg/.tga/.bmp");
        return nullptr;
    }
    auto image = std::make_shared<Picture>();
    if (!load_image(file.string(), image.get(), &error)) return nullptr;
    return image;
}

std::shared_ptr<MeshData> mesh_loader(Resources& r, std::string_view path, std::string& error) {
    auto file = r.find_file(path, {".obj"});
    if (file.empty()) {
        error = missing("mesh", path, ".obj");
        return nullptr;
    }
    std::string text;
    if (!read_file(file, file_limits::kMesh, text, error)) {
        // Adds the asset kind, so that read errors begin like those of parse_obj.
        error = "mesh " + error;
        return nullptr;
    }
    auto mesh = std::make_shared<MeshData>();
    if (!parse_obj(text, file.string(), mesh.get(), &error)) return nullptr;
    return mesh;
}

std::shared_ptr<Font> font_loader(Resources& r, std::string_view path, std::string& error) {
    auto file = r.find_file(path, {".ttf", ".otf"});
    if (file.empty()) {
        error = missing("font", path, ".ttf/.otf");
        return nullptr;
    }
    std::unique_ptr<Font> font = Font::load(file.string(), &error);
    // A null result from Font::load becomes an empty shared_ptr, which is how the other loaders
    // signal failure as well.
    return std::shared_ptr<Font>(std::move(font));
}

// Splits on blanks; OBJ separates its fields with spaces or tabs.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t')
            ++j;
        // Blanks at the end of a line leave an empty piece here, which must not count as a field.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

bool to_float(std::string_view s, float* out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    // The whole token has to be used, so "1.5x" fails. The isfinite test is needed because
    // from_chars accepts "inf" and "nan".
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(*out);
}

bool to_int(std::string_view s, long* out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

void register_render_loaders(Resources& resources) {
    // A loader already present for a type is kept, so this can run before every load.
    if (!resources.has_loader<Picture>()) resources.register_loader<Picture>(image_loader);
    if (!resources.has_loader<MeshData>()) resources.register_loader<MeshData>(mesh_loader);
    if (!resources.has_loader<Font>()) resources.register_loader<Font>(font_loader);
}

std::shared_ptr<const Picture> load_texture_image(Resources& resources, std::string_view path,
                                                  std::string* error) {
    register_render_loaders(resources);
    return resources.load<Picture>(path, error);
}

std::shared_ptr<const MeshData> load_mesh_asset(Resources& resources, std::string_view path,
                                                std::string* error) {
    register_render_loaders(resources);
    return resources.load<MeshData>(path, error);
}

std::shared_ptr<const Font> load_font_asset(Resources& resources, std::string_view path,
                                            std::string* error) {
    register_render_loaders(resources);
    return resources.load<Font>(path, error);
}

// Builds the mesh in a local and moves it to `out` at the very end, so a failed parse leaves `out`
// as it was. Errors carry the line number until all lines are read; the later checks concern the
// whole mesh and give none.
bool parse_obj(std::string_view text, const std::string& source, MeshData* out,
               std::string* error) {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::map<std::tuple<long, long, long>, std::uint32_t> corners;
    MeshData m;
    bool all_normals = true;
    int line_no = 0;
    auto fail = [&](const std::string& what) {
        if (error) *error = "mesh " + source + ": line " + std::to_string(line_no) + ": " + what;
        return false;
    };
    // An OBJ index is 1-based, or negative counting back from the last element read.
    auto resolve = [](long i, size_t count, long* out_index) {
        // With 5 elements read, 1 gives 0, 5 gives 4, -1 gives 4 and -5 gives 0, while 0, 6 and -6
        // are refused.
        long n = static_cast<long>(count);
        long k = i > 0 ? i - 1 : n + i;
        if (i == 0 || k < 0 || k >= n) return false;
        *out_index = k;
        return true;
    };
    size_t pos = 0;
    // Position past the final newline still counts as one empty line, which is skipped. A last
    // line without a newline ends at the text's size, and pos then moves beyond it to stop the
    // loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        std::vector<std::string_view> f = fields(line);
        if (f.empty()) continue;
        if (f[0] == "v" || f[0] == "vn") {
            Vec3 p;
            // Fields after the third number are ignored.
            if (f.size() < 4 || !to_float(f[1], &p.x) || !to_float(f[2], &p.y) ||
                !to_float(f[3], &p.z))
                return fail("expected " + std::string(f[0]) + " x y z");
            (f[0] == "v" ? positions : normals).push_back(p);
        } else if (f[0] == "vt") {
            Vec2 t;
            if (f.size() < 3 || !to_float(f[1], &t.x) || !to_float(f[2], &t.y))
                return fail("expected vt u v");
            uvs.push_back({t.x, 1.0f - t.y});
        } else if (f[0] == "f") {
            if (f.size() < 4) return fail("a face needs at least three corners");
            std::vector<std::uint32_t> face;
            for (size_t c = 1; c < f.size(); ++c) {
                std::string_view corner = f[c];
                // Zero marks a part not given. "3//7" yields 3, 0, 7: a vertex and a normal
                // without a texture coordinate. A texture or normal index written as 0 is treated
                // the same way, but the vertex index is required.
                long idx[3] = {0, 0, 0};
                long resolved[3] = {-1, -1, -1};
                for (int part = 0; part < 3 && !corner.empty(); ++part) {
                    size_t slash = corner.find('/');
                    std::string_view s = corner.substr(0, slash);
                    if (!s.empty() && !to_int(s, &idx[part]))
                        return fail("bad face corner \"" + printable(f[c], 40) + "\"");
                    if (part == 0 && s.empty())
                        return fail("bad face corner \"" + printable(f[c], 40) + "\"");
                    corner = slash == std::string_view::npos ? std::string_view{}
                                                             : corner.substr(slash + 1);
                }
                // Checked against the elements read so far, so a face can refer only to lines
                // above it.
                if (!resolve(idx[0], positions.size(), &resolved[0]))
                    return fail("vertex index " + std::to_string(idx[0]) + " out of range");
                if (idx[1] != 0 && !resolve(idx[1], uvs.size(), &resolved[1]))
                    return fail("texture index " + std::to_string(idx[1]) + " out of range");
                if (idx[2] != 0 && !resolve(idx[2], normals.size(), &resolved[2]))
                    return fail("normal index " + std::to_string(idx[2]) + " out of range");
                // Keyed by resolved indices, so positive and negative spellings of one corner
                // share a vertex. A position used with three different normals becomes three
                // vertices, since a mesh vertex holds one normal.
                auto key = std::make_tuple(resolved[0], resolved[1], resolved[2]);
                auto it = corners.find(key);
                if (it == corners.end()) {
                    auto index = static_cast<std::uint32_t>(m.positions.size());
                    m.positions.push_back(positions[static_cast<size_t>(resolved[0])]);
                    m.uvs.push_back(resolved[1] >= 0 ? uvs[static_cast<size_t>(resolved[1])]
                                                     : Vec2{});
                    m.normals.push_back(resolved[2] >= 0 ? normals[static_cast<size_t>(resolved[2])]
                                                         : Vec3{});
                    // A single corner without a normal makes the parser call compute_normals on
                    // the mesh after the last line.
                    all_normals = all_normals && resolved[2] >= 0;
                    it = corners.emplace(key, index).first;
                }
                face.push_back(it->second);
            }
            // Fans around the first corner, keeping the winding: five corners give (0,1,2),
            // (0,2,3) and (0,3,4). The fan fits convex polygons.
            for (size_t k = 1; k + 1 < face.size(); ++k)
                m.indices.insert(m.indices.end(), {face[0], face[k], face[k + 1]});
        }
    }
    if (m.indices.empty()) {
        if (error) *error = "mesh " + source + ": no faces";
        return false;
    }
    if (!all_normals) m.compute_normals();
    std::string why = m.validate();
    if (!why.empty()) {
        if (error) *error = "mesh " + source + ": " + why;
        return false;
    }
    *out = std::move(m);
    return true;
}

bool read_asset_path(const Value& v, std::string* path, ReadContext& ctx) {
    const Value* p = v.is_object() ? v.find("asset") : nullptr;
    // Exactly one member is allowed, so a misspelt or extra key beside "asset" is an error rather
    // than silently dropped.
    if (!p || !p->is_string() || v.size() != 1 || p->as_string().empty())
        return ctx.expected("an asset {\"asset\": PATH}", v);
    *path = p->as_string();
    return true;
}

Value asset_value(const std::string& path) {
    return Value(Value::Object{{"asset", Value(path)}});
}

bool Codec<TextureAsset>::read(const Value& v, TextureAsset& out, ReadContext& ctx) {
    if (v.is_null()) {
        out = {};
        return true;
    }
    std::string path;
    if (!read_asset_path(v, &path, ctx)) return false;
    TextureAsset t;
    t.path = path;
    // Without Resources only the path is kept and the image stays null. `out` is assigned after a
    // successful load, so an error leaves the old texture in place.
    if (ctx.resources) {
        std::string error;
        t.image = load_texture_image(*ctx.resources, path, &error);
        if (!t.image) return ctx.fail(error);
    }
    out = std::move(t);
    return true;
}

Value Codec<TextureAsset>::write(const TextureAsset& t) {
    // Null is what read() turns back into an empty texture. Only the path is written, never the
    // pixels.
    return t.empty() ? Value() : asset_value(t.path);
}

}  // namespace bw
