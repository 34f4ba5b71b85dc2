/*
 * Checks mesh data on the CPU alone, without a window or renderer: the built-in primitives,
 * validation, computed normals and single triangles cut out as meshes. The tests lean on
 * validate(), which returns an empty string for a sound mesh and otherwise the reason it is not.
 * Shapes and bad inputs are run in loops, with a trace or a streamed label telling which case
 * failed.
 */
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(Mesh, PrimitivesHaveTheirDocumentedSizes) {
    struct Case {
        Primitive shape;
        Vec3 min, max;
    };
    // The cylinder and capsule are twice as tall as they are wide, with y from -1 to 1. The plane
    // is 10 x 10 and has no thickness, so its y bounds are both 0.
    const Case cases[] = {
        {Primitive::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {Primitive::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {Primitive::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {Primitive::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {Primitive::Plane, {-5, 0, -5}, {5, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(primitive_name(c.shape));
        MeshData m = make_primitive(c.shape);
        EXPECT_EQ(m.validate(), "");
        Vec3 lo, hi;
        m.bounds(&lo, &hi);
        EXPECT_NEAR(lo.x, c.min.x, 1e-3f);
        EXPECT_NEAR(lo.y, c.min.y, 1e-3f);
        EXPECT_NEAR(lo.z, c.min.z, 1e-3f);
        EXPECT_NEAR(hi.x, c.max.x, 1e-3f);
        EXPECT_NEAR(hi.y, c.max.y, 1e-3f);
        EXPECT_NEAR(hi.z, c.max.z, 1e-3f);
    }
}

TEST(Mesh, PrimitiveFacesWindOutwardsWithUnitNormals) {
    for (Primitive p : {Primitive::Cube, Primitive::Sphere, Primitive::Cylinder, Primitive::Capsule,
                        Primitive::Plane}) {
        SCOPED_TRACE(primitive_name(p));
        MeshData m = make_primitive(p);
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        for (Vec3 n : m.normals)
            EXPECT_NEAR(length(n), 1.0f, 1e-4f);
        for (Vec2 uv : m.uvs) {
            EXPECT_GE(uv.x, 0.0f);
            EXPECT_LE(uv.x, 1.0f);
            EXPECT_GE(uv.y, 0.0f);
            EXPECT_LE(uv.y, 1.0f);
        }
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                 c = m.positions[m.indices[i + 2]];
            // The cross product's direction follows the index order, so swapping two corners would
            // flip its sign. Its length is twice the triangle's area, which is why a length near
            // zero means collapsed corners.
            Vec3 face = cross(b - a, c - a);
            ASSERT_GT(length(face), 1e-7f) << "degenerate triangle " << i / 3;
            // The plane faces up; closed shapes face away from their centre.
            Vec3 out = p == Primitive::Plane ? Vec3::up() : (a + b + c) / 3.0f;
            // Comparing with the triangle's centroid works because the closed shapes are convex
            // and centred on the origin: from there, outwards is simply towards the centroid.
            EXPECT_GT(dot(face, out), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(Mesh, CoarserDetailsKeepTheSizeWithFewerTriangles) {
    for (Primitive p : {Primitive::Sphere, Primitive::Cylinder, Primitive::Capsule}) {
        SCOPED_TRACE(primitive_name(p));
        Vec3 lo0, hi0;
        make_primitive(p).bounds(&lo0, &hi0);
        std::size_t prev = make_primitive(p).indices.size();
        // prev moves along with the loop, so each detail must have strictly fewer indices than the
        // one before it, not just fewer than the default. The size is still compared with the
        // default detail, so small losses cannot add up from level to level.
        for (int d = 1; d < kPrimitiveDetails; ++d) {
            MeshData m = make_primitive(p, d);
            EXPECT_EQ(m.validate(), "");
            EXPECT_LT(m.indices.size(), prev);
            prev = m.indices.size();
            Vec3 lo, hi;
            m.bounds(&lo, &hi);
            EXPECT_NEAR(hi.y - lo.y, hi0.y - lo0.y, 1e-4f);
            EXPECT_NEAR(hi.x, hi0.x, 1e-4f);  // segment counts keep a vertex on +X
        }
    }
}

TEST(Mesh, PrimitiveNamesRoundTrip) {
    for (Primitive p : {Primitive::Cube, Primitive::Sphere, Primitive::Cylinder, Primitive::Capsule,
                        Primitive::Plane})
        EXPECT_EQ(primitive_from_name(primitive_name(p)), p);
    // An unknown name must give a result that tests false, not some default shape.
    EXPECT_FALSE(primitive_from_name("cone"));
}

TEST(Mesh, ValidateNamesWhatDoesNotFit) {
    MeshData ok;
    // No normals or uvs are given and the mesh still passes, so both are optional. Once either is
    // present it needs one entry per position, which the cases below break.
    ok.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    ok.indices = {0, 1, 2};
    EXPECT_EQ(ok.validate(), "");
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*spoil)(MeshData&);
        const char* expect;
    };
    // The last two sit right at the limits: a fourth index leaves one over after a whole triangle,
    // and index 3 is the first invalid one for three vertices.
    const Case cases[] = {
        {"no vertices", [](MeshData& m) { m.positions.clear(); }, "no vertices"},
        {"normals",
         [](MeshData& m) {
             m.normals = {{0, 0, 1}};
         },
         "1 normals for 3"},
        {"uvs",
         [](MeshData& m) {
             m.uvs = {{0, 0}, {1, 1}};
         },
         "2 uvs for 3"},
        {"partial triangle", [](MeshData& m) { m.indices.push_back(0); }, "multiple of 3"},
        {"index range", [](MeshData& m) { m.indices[2] = 3; }, "past the last vertex"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one fault does not hide the next.
        MeshData m = ok;
        c.spoil(m);
        std::string why = m.validate();
        EXPECT_NE(why.find(c.expect), std::string::npos) << c.what << ": " << why;
    }
}

TEST(Mesh, ComputedNormalsAverageTheSharedFaces) {
    // Two triangles folded along the X axis, one facing -Z and one facing +Y.
    MeshData m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The cross products are (0, 0, -1) for 0, 2, 1 and (0, 1, 0) for 0, 3, 1. Vertices 2 and 3
    // belong to one triangle each and keep its normal. Vertex 0 is in both, so it gets (0, 1, -1)
    // scaled to unit length, or about 0.707 on each axis. The areas are equal, so weighting by
    // area would give the same result.
    m.indices = {0, 2, 1, 0, 3, 1};
    m.compute_normals();
    EXPECT_NEAR(m.normals[2].z, -1.0f, 1e-5f);
    EXPECT_NEAR(m.normals[3].y, 1.0f, 1e-5f);
    Vec3 shared = m.normals[0];
    EXPECT_NEAR(shared.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(shared.z, -std::sqrt(0.5f), 1e-5f);
}

TEST(Mesh, ATriangleOfAMeshBecomesATwoSidedMeshOfItsOwn) {
    const MeshData cube = make_primitive(Primitive::Cube);
    ASSERT_EQ(cube.triangle_count(), 12u);
    for (std::size_t t = 0; t < cube.triangle_count(); ++t) {
        SCOPED_TRACE(t);
        const MeshData piece = triangle_mesh(cube, t);
        EXPECT_EQ(piece.validate(), "");
        ASSERT_EQ(piece.positions.size(), 3u);
        // The second triangle repeats the same three vertices in reverse order, so it winds the
        // other way and still shows from behind when back faces are culled.
        EXPECT_EQ(piece.indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 0}));
        for (int j = 0; j < 3; ++j) {
            // Corner j of triangle t sits at t * 3 + j: for t = 5 and j = 2 that is index 17.
            const std::uint32_t from = cube.indices[t * 3 + j];
            EXPECT_EQ(piece.positions[j], cube.positions[from]);
            EXPECT_EQ(piece.normals[j], cube.normals[from]);
            EXPECT_EQ(piece.uvs[j], cube.uvs[from]);
        }
    }
}

TEST(Mesh, ATrianglePieceWithoutSourceNormalsTakesItsFaceNormal) {
    MeshData flat;
    // The edges from the first corner are +Z and +X, whose cross product is exactly (0, 1, 0), so
    // the normals can be compared without a tolerance.
    flat.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    flat.indices = {0, 1, 2};
    const MeshData piece = triangle_mesh(flat, 0);
    ASSERT_EQ(piece.normals.size(), 3u);
    for (const Vec3& n : piece.normals)
        EXPECT_EQ(n, (Vec3{0, 1, 0}));
    // Missing uvs are filled with default values, one per corner, so the piece still has complete
    // vertex data.
    EXPECT_EQ(piece.uvs, (std::vector<Vec2>(3, Vec2{})));
    struct Case {
        const char* what;
        std::vector<std::uint32_t> indices;
        std::size_t triangle;
    };
    // Input that names no usable triangle gives an empty mesh. Triangle 1 would need indices 3 to
    // 5 where only three exist, index 7 has no position among three, and two indices do not make a
    // triangle.
    const Case empty[] = {
        {"past the last triangle", {0, 1, 2}, 1},
        {"an index past the positions", {0, 1, 7}, 0},
        {"no whole triangle", {0, 1}, 0},
    };
    for (const Case& c : empty) {
        MeshData m = flat;
        m.indices = c.indices;
        EXPECT_TRUE(triangle_mesh(m, c.triangle).positions.empty()) << c.what;
    }
}

}  // namespace
}  // namespace bw
