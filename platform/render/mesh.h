// Triangle meshes on the CPU side: the built-in primitive shapes and run-time meshes.
//
// A MeshData is what the Renderer uploads (Renderer::create_mesh). Triangles are wound so
// that cross(b - a, c - a) points out of the front face; the renderer culls back faces
// unless the mesh is double-sided. Sizes of the primitives, in metres, centred on the origin:
//   cube      1 x 1 x 1
//   sphere    radius 0.5
//   cylinder  radius 0.5, height 2 along Y (y from -1 to 1), with caps
//   capsule   radius 0.5, height 2 along Y including both hemispheres
//   plane     10 x 10 on XZ, facing +Y
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace bw {

enum class Primitive : std::uint8_t { Cube, Sphere, Cylinder, Capsule, Plane };

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;           ///< one per position, or empty to compute them
    std::vector<Vec2> uvs;               ///< one per position, or empty for all zero
    std::vector<std::uint32_t> indices;  ///< three per triangle
    bool double_sided = false;           ///< draw both faces (no back-face culling)

    /// Empty string when the arrays fit together, else a one-line reason.
    std::string validate() const;
    /// Smooth normals averaged over the triangles that share each vertex.
    void compute_normals();
    /// Axis-aligned bounds of the positions (both zero when empty).
    void bounds(Vec3* min, Vec3* max) const;
    /// Whole triangles in the index list.
    std::size_t triangle_count() const { return indices.size() / 3; }
};

/// A mesh of one triangle of `source` (0-based `triangle` < source.triangle_count()): its
/// three vertices with their positions, normals and UVs, and the index list 0 1 2 2 1 0, so
/// that it is drawn from both sides. Without normals in the source the triangle's own face
/// normal is used. An empty mesh when `triangle` or one of its indices is out of range.
MeshData triangle_mesh(const MeshData& source, std::size_t triangle);

/// Levels of detail of the round primitives: 0 is the finest (24 segments around), 2 the
/// coarsest (8 segments); the cube and the plane are the same at every level.
inline constexpr int kPrimitiveDetails = 3;

/// The built-in shape with normals and UVs (sizes in the file comment).
MeshData make_primitive(Primitive shape, int detail = 0);
/// Primitive from its lower-case name ("cube", "sphere", "cylinder", "capsule", "plane").
std::optional<Primitive> primitive_from_name(std::string_view name);
std::string_view primitive_name(Primitive shape);

}  // namespace bw
