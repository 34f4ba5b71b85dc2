#include "platform/render/mesh.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(Mesh, PrimitivesHaveTheirDocumentedSizes) {
    struct Case {
        Primitive shape;
        Vec3 min, max;
    };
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
            Vec3 face = cross(b - a, c - a);
            ASSERT_GT(length(face), 1e-7f) << "degenerate triangle " << i / 3;
            // The plane faces up; closed shapes face away from their centre.
            Vec3 out = p == Primitive::Plane ? Vec3::up() : (a + b + c) / 3.0f;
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
    EXPECT_FALSE(primitive_from_name("cone"));
}

TEST(Mesh, ValidateNamesWhatDoesNotFit) {
    MeshData ok;
    ok.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    ok.indices = {0, 1, 2};
    EXPECT_EQ(ok.validate(), "");
    struct Case {
        const char* what;
        void (*spoil)(MeshData&);
        const char* expect;
    };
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
    m.indices = {0, 2, 1, 0, 3, 1};
    m.compute_normals();
    EXPECT_NEAR(m.normals[2].z, -1.0f, 1e-5f);
    EXPECT_NEAR(m.normals[3].y, 1.0f, 1e-5f);
    Vec3 shared = m.normals[0];
    EXPECT_NEAR(shared.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(shared.z, -std::sqrt(0.5f), 1e-5f);
}

}  // namespace
}  // namespace bw
