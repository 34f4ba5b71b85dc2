/*
 * Connects a MeshFilter to its triangles and translates mesh references to and from scene values.
 * Built-in shapes come from one shared table, assets through load_mesh_asset, and run-time meshes
 * straight from the caller. The setters replace the whole MeshRef, so a name or path from an
 * earlier mesh cannot linger.
 */
#include "platform/render/mesh_filter.h"

#include <array>

#include "platform/core/resources.h"
#include "platform/render/render_assets.h"

namespace bw {

std::shared_ptr<const MeshData> primitive_mesh(Primitive shape) {
    // All five shapes are built on the first call and then shared, so two references to the same
    // shape hold the same pointer and compare equal.
    static const auto meshes = [] {
        std::array<std::shared_ptr<const MeshData>, 5> out;
        for (int s = 0; s < 5; ++s)
            out[static_cast<size_t>(s)] =
                std::make_shared<const MeshData>(make_primitive(static_cast<Primitive>(s)));
        return out;
    }();
    return meshes[static_cast<size_t>(shape)];
}

void MeshFilter::describe(Describe<MeshFilter>& d) {
    d.field("mesh", &MeshFilter::mesh);
}

void MeshFilter::set_primitive(Primitive shape) {
    mesh = {shape, {}, primitive_mesh(shape)};
}

void MeshFilter::set_mesh(std::shared_ptr<const MeshData> data) {
    mesh = {std::nullopt, {}, std::move(data)};
}

std::vector<Vec3> MeshFilter::mesh_points() const {
    return mesh.data ? mesh.data->positions : std::vector<Vec3>{};
}

bool Codec<MeshRef>::read(const Value& v, MeshRef& out, ReadContext& ctx) {
    if (v.is_null()) {
        out = {};
        return true;
    }
    if (v.is_string()) {
        std::optional<Primitive> shape = primitive_from_name(v.as_string());
        if (!shape)
            return ctx.fail("unknown mesh \"" + v.as_string() +
                            "\" (cube, cylinder, sphere, capsule, plane, or {\"asset\": PATH})");
        out = {shape, {}, primitive_mesh(*shape)};
        return true;
    }
    if (!v.is_object()) return ctx.expected("a mesh name or {\"asset\": PATH}", v);
    MeshRef m;
    if (!read_asset_path(v, &m.asset, ctx)) return false;
    // Without resources the path is kept but data stays null: the reference counts as empty, yet
    // write still returns its path.
    if (ctx.resources) {
        std::string error;
        m.data = load_mesh_asset(*ctx.resources, m.asset, &error);
        if (!m.data) return ctx.fail(error);
    }
    out = std::move(m);
    return true;
}

// A mesh made in code has neither name nor path and is written as null, so its triangles are not
// saved.
Value Codec<MeshRef>::write(const MeshRef& m) {
    if (m.primitive) return Value(std::string(primitive_name(*m.primitive)));
    if (!m.asset.empty()) return asset_value(m.asset);
    return Value();
}

}  // namespace bw
