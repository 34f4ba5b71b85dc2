// MeshFilter: the mesh of an object, a built-in shape or a mesh asset, drawn by the object's
// MeshRenderer and hulled by a convex MeshCollider.
//
//     { "type": "MeshFilter", "mesh": "cylinder" }
//     { "type": "MeshFilter", "mesh": { "asset": "meshes/girder" } }   // meshes/girder.obj
//
// Code may give it a mesh made at run time (set_mesh); a MeshData never changes once shared,
// so a changed mesh is a new one.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/describe.h"
#include "platform/core/mesh_source.h"
#include "platform/render/mesh.h"

namespace bw {

/// A mesh as a scene file names it: a built-in shape, an asset, or one made in code.
struct MeshRef {
    std::optional<Primitive> primitive;    ///< a built-in shape
    std::string asset;                     ///< asset path of a loaded mesh
    std::shared_ptr<const MeshData> data;  ///< the triangles (shared for built-in shapes)

    bool empty() const { return !data; }
    bool operator==(const MeshRef& o) const {
        return primitive == o.primitive && asset == o.asset && data == o.data;
    }
};

/// The shared CPU copy of a built-in shape at its finest detail.
std::shared_ptr<const MeshData> primitive_mesh(Primitive shape);

class MeshFilter : public Component, public MeshSource {
public:
    MeshRef mesh;

    static void describe(Describe<MeshFilter>& d);

    /// A built-in shape.
    void set_primitive(Primitive shape);
    /// A mesh made in code (nullptr: none).
    void set_mesh(std::shared_ptr<const MeshData> data);
    /// The triangles; nullptr when there is no mesh.
    const std::shared_ptr<const MeshData>& mesh_data() const { return mesh.data; }
    std::vector<Vec3> mesh_points() const override;
};

/// Mesh fields: a shape name ("cube", "cylinder", "sphere", "capsule", "plane"),
/// {"asset": PATH} of an OBJ file, or null for none.
template <>
struct Codec<MeshRef> {
    static bool read(const Value& v, MeshRef& out, ReadContext& ctx);
    static Value write(const MeshRef& m);
};

}  // namespace bw
