/*
 * Builds the primitive shapes, and checks, measures and takes apart triangle meshes. A generator
 * fills a Builder with vertices, joins the returned indices into triangles and ends with finish,
 * which settles the winding and moves the mesh out. Sphere, capsule and the cylinder's wall
 * describe themselves as rings that revolve skins. The MeshData methods work on arrays from
 * elsewhere too: compute_normals relies on the index range that validate checks, whereas
 * triangle_mesh checks the corners it uses.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <array>
#include <utility>

namespace bw {

namespace {

// Subdivisions of the round shapes per level of detail: around the Y axis, pole to pole.
constexpr int kSegments[kPrimitiveDetails] = {24, 12, 8};
// Keep these even: capsule splits its rings at half the count, which is the equator only for an
// even number.
constexpr int kRings[kPrimitiveDetails] = {16, 8, 6};

struct Builder {
    MeshData m;
    int segments = kSegments[0];
    std::uint32_t usegments = static_cast<std::uint32_t>(kSegments[0]);
    int rings = kRings[0];
    explicit Builder(int detail = 0) {
        // A level outside the range is clamped, so -1 gives level 0 and 7 gives level 2.
        int d = std::clamp(detail, 0, kPrimitiveDetails - 1);
        segments = kSegments[d];
        usegments = static_cast<std::uint32_t>(segments);
        rings = kRings[d];
    }
    std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(uv);
        return static_cast<std::uint32_t>(m.positions.size() - 1);
    }
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // A quad a-b-c-d in order around its edge.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    // Puts every triangle's winding in agreement with its vertex normals, so that the
    // generators below need not track orientation by hand.
    MeshData finish() {
        // The summed vertex normals stand for the outward side. In plane, a = (-5,0,-5), b =
        // (5,0,-5), c = (5,0,5) give the cross product (0,-100,0) against a sum of (0,3,0); the
        // dot product is -300, so b and c are swapped. A degenerate triangle gives zero and keeps
        // its order.
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                 c = m.positions[m.indices[i + 2]];
            Vec3 n =
                m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
            if (dot(cross(b - a, c - a), n) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
        }
        // This empties the builder, so finish has to be the last call on it.
        return std::move(m);
    }
};

MeshData cube() {
    Builder b;
    // Each face: outward normal, and two in-plane axes for u and v.
    const std::array<std::array<Vec3, 3>, 6> faces = {{
        {Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{0, 1, 0}},
        {Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 1, 0}},
        {Vec3{0, 1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, -1}},
        {Vec3{0, -1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}},
        {Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{0, 1, 0}},
        {Vec3{0, 0, -1}, Vec3{-1, 0, 0}, Vec3{0, 1, 0}},
    }};
    for (const auto& f : faces) {
        Vec3 n = f[0], u = f[1], v = f[2];
        Vec3 c = n * 0.5f;
        // Maps su and sv of -1 or 1 to a corner. On the +X face, (-1, -1) gives position (0.5,
        // -0.5, 0.5) with UV (0, 0). Corners are not shared between faces, since each face needs
        // its own flat normal.
        auto p = [&](float su, float sv) {
            return b.vertex(c + u * (su * 0.5f) + v * (sv * 0.5f), n,
                            {su * 0.5f + 0.5f, sv * 0.5f + 0.5f});
        };
        // C++ does not fix the order in which these arguments are evaluated, so vertex numbers may
        // differ between compilers. The quad stays right because it uses the returned indices.
        b.quad(p(-1, -1), p(1, -1), p(1, 1), p(-1, 1));
    }
    return b.finish();
}

// Rings of a surface of revolution about Y: each ring has a radius, a height and a normal
// slope; `v` is its texture row.
struct Ring {
    // ny and nr are the vertical and outward parts of the normal, kept apart from the radius so
    // that a wall or a pole can state its own direction. A cylinder wall has ny = 0 and nr = 1.
    float radius, y, ny, nr, v;
};

void revolve(Builder& b, const std::vector<Ring>& rings) {
    // Indices are offset by what the builder already holds, so a shape may be put together from
    // several parts.
    std::uint32_t first = static_cast<std::uint32_t>(b.m.positions.size());
    for (const Ring& r : rings) {
        // The last vertex repeats the position of the first with u = 1 instead of 0. Without it
        // the final segment would run the texture backwards from near 1 to 0.
        for (int s = 0; s <= b.segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(b.segments);
            float a = u * 2.0f * kPi;
            float sx = std::sin(a), cz = std::cos(a);
            b.vertex({r.radius * sx, r.y, r.radius * cz},
                     normalize(Vec3{r.nr * sx, r.ny, r.nr * cz}), {u, r.v});
        }
    }
    const std::uint32_t row = b.usegments + 1;
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        for (std::uint32_t s = 0; s < b.usegments; ++s) {
            // a is on ring i and c straight across on ring i + 1. With 24 segments a row is 25
            // vertices, so i = 2 and s = 3 give a = 53 and c = 78 when first is 0.
            std::uint32_t a = first + static_cast<std::uint32_t>(i) * row + s;
            std::uint32_t c = a + row;
            // Rings that collapse to a point make one triangle, not a degenerate quad.
            if (rings[i].radius == 0.0f)
                b.tri(a, c, c + 1);
            else if (rings[i + 1].radius == 0.0f)
                b.tri(a, a + 1, c);
            else
                b.quad(a, a + 1, c + 1, c);
        }
    }
}

// Adds a flat disc as a fan around a centre vertex. Its rim has vertices of its own, because the
// wall's vertices at the same places carry sideways normals.
void cap(Builder& b, float y, float radius, float ny) {
    std::uint32_t centre = b.vertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(b.m.positions.size());
    for (int s = 0; s <= b.segments; ++s) {
        float a = static_cast<float>(s) / static_cast<float>(b.segments) * 2.0f * kPi;
        float sx = std::sin(a), cz = std::cos(a);
        b.vertex({radius * sx, y, radius * cz}, {0, ny, 0}, {0.5f + 0.5f * sx, 0.5f + 0.5f * cz});
    }
    // The fan turns the same way for both caps, with its cross product along +Y; finish reverses
    // the triangles of the cap whose ny is -1.
    for (std::uint32_t s = 0; s < b.usegments; ++s)
        b.tri(centre, first + s, first + s + 1);
}

MeshData sphere(int detail) {
    Builder b(detail);
    std::vector<Ring> rings;
    for (int i = 0; i <= b.rings; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(b.rings);  // 0 at the bottom pole
        float phi = t * kPi;
        // The poles are set to exactly zero because sin of a rounded pi is not, and revolve
        // compares the radius with 0.0f to choose single triangles.
        float r = (i == 0 || i == b.rings) ? 0.0f : std::sin(phi);
        float y = -std::cos(phi);
        rings.push_back({0.5f * r, 0.5f * y, y, r, t});
    }
    revolve(b, rings);
    return b.finish();
}

MeshData cylinder(int detail) {
    Builder b(detail);
    revolve(b, {{0.5f, -1.0f, 0, 1, 0}, {0.5f, 1.0f, 0, 1, 1}});
    cap(b, 1.0f, 0.5f, 1.0f);
    cap(b, -1.0f, 0.5f, -1.0f);
    return b.finish();
}

MeshData capsule(int detail) {
    Builder b(detail);
    // Hemispheres of radius 0.5 centred at y = -0.5 and +0.5, bottom pole to top pole; the
    // two equator rings bound the straight part. v runs 0..1 bottom to top.
    std::vector<Ring> rings;
    const int half = b.rings / 2;
    auto add = [&](int k, float centre) {
        float phi = static_cast<float>(k) / static_cast<float>(b.rings) * kPi;
        float r = (k == 0 || k == b.rings) ? 0.0f : std::sin(phi);
        float ny = -std::cos(phi);
        float y = 0.5f * ny + centre;
        rings.push_back({0.5f * r, y, ny, r, (y + 1.0f) * 0.5f});
    };
    // Ring half is added twice, once per centre. With 16 rings that makes 18 entries, and the
    // equators at y = -0.5 and 0.5 get v = 0.25 and 0.75, so the texture follows height rather
    // than surface length.
    for (int k = 0; k <= half; ++k)
        add(k, -0.5f);
    for (int k = half; k <= b.rings; ++k)
        add(k, 0.5f);
    revolve(b, rings);
    return b.finish();
}

MeshData plane() {
    Builder b;
    const Vec3 n{0, 1, 0};
    b.quad(b.vertex({-5, 0, -5}, n, {0, 0}), b.vertex({5, 0, -5}, n, {1, 0}),
           b.vertex({5, 0, 5}, n, {1, 1}), b.vertex({-5, 0, 5}, n, {0, 1}));
    return b.finish();
}

}  // namespace

// Empty normals, UVs and indices pass. Positions are checked first, so the size() - 1 in the last
// message cannot wrap around.
std::string MeshData::validate() const {
    if (positions.empty()) return "mesh has no vertices";
    if (!normals.empty() && normals.size() != positions.size())
        return "mesh has " + std::to_string(normals.size()) + " normals for " +
               std::to_string(positions.size()) + " vertices";
    if (!uvs.empty() && uvs.size() != positions.size())
        return "mesh has " + std::to_string(uvs.size()) + " uvs for " +
               std::to_string(positions.size()) + " vertices";
    if (indices.size() % 3 != 0)
        return "mesh index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= positions.size())
            return "mesh index " + std::to_string(i) + " (" + std::to_string(indices[i]) +
                   ") is past the last vertex " + std::to_string(positions.size() - 1);
    return {};
}

// Replaces any normals already present. Indices must be in range, as they are used here unchecked.
void MeshData::compute_normals() {
    normals.assign(positions.size(), Vec3{});
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vec3 a = positions[indices[i]], b = positions[indices[i + 1]],
             c = positions[indices[i + 2]];
        // The cross product is left unnormalized: its length is twice the area, so a large
        // triangle bends the shared normal more than a small one.
        Vec3 n = cross(b - a, c - a);  // area-weighted
        for (int k = 0; k < 3; ++k)
            normals[indices[i + k]] += n;
    }
    for (Vec3& n : normals) {
        n = normalize(n);
        // A vertex that no triangle uses has a zero sum, and gets the up direction in place of a
        // zero normal.
        if (n == Vec3{}) n = Vec3::up();
    }
}

void MeshData::bounds(Vec3* min, Vec3* max) const {
    Vec3 lo{}, hi{};
    // Starting from a real point keeps the origin out of the box: x values 5 and 6 give 5..6, not
    // 0..6.
    if (!positions.empty()) lo = hi = positions[0];
    for (Vec3 p : positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    if (min) *min = lo;
    if (max) *max = hi;
}

MeshData make_primitive(Primitive shape, int detail) {
    switch (shape) {
        case Primitive::Cube:
            return cube();
        case Primitive::Sphere:
            return sphere(detail);
        case Primitive::Cylinder:
            return cylinder(detail);
        case Primitive::Capsule:
            return capsule(detail);
        case Primitive::Plane:
            return plane();
    }
    // Reached only by a value outside the enumeration.
    return cube();
}

namespace {
// The order must match Primitive, since names and enumerators are converted by position in both
// directions.
constexpr std::array<std::string_view, 5> kPrimitiveNames = {"cube", "sphere", "cylinder",
                                                             "capsule", "plane"};
}

std::optional<Primitive> primitive_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kPrimitiveNames.size(); ++i)
        if (kPrimitiveNames[i] == name) return static_cast<Primitive>(i);
    return std::nullopt;
}

std::string_view primitive_name(Primitive shape) {
    return kPrimitiveNames[static_cast<std::size_t>(shape)];
}

MeshData triangle_mesh(const MeshData& source, std::size_t triangle) {
    MeshData out;
    if (triangle >= source.triangle_count()) return out;
    const std::size_t n = source.positions.size();
    const std::uint32_t* corner = &source.indices[triangle * 3];
    for (int j = 0; j < 3; ++j)
        if (corner[j] >= n) return out;
    // An array of the wrong length counts as missing, which keeps the lookups below in range for a
    // source that was not validated.
    const bool has_normals = source.normals.size() == n;
    const bool has_uvs = source.uvs.size() == n;
    const Vec3 a = source.positions[corner[0]], b = source.positions[corner[1]],
               c = source.positions[corner[2]];
    Vec3 face = normalize(cross(b - a, c - a));
    if (face == Vec3{}) face = Vec3::up();
    for (int j = 0; j < 3; ++j) {
        out.positions.push_back(source.positions[corner[j]]);
        out.normals.push_back(has_normals ? source.normals[corner[j]] : face);
        out.uvs.push_back(has_uvs ? source.uvs[corner[j]] : Vec2{});
    }
    // The second triangle is the first reversed. Their cross products oppose each other, so
    // compute_normals on this mesh would lose the face direction.
    out.indices = {0, 1, 2, 2, 1, 0};
    return out;
}

}  // namespace bw
