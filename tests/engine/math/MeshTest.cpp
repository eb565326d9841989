/*
 * Checks boxes, meshes and the builder that makes meshes, on shapes small enough to work out by
 * hand. A mesh takes vertices and an index list of three per triangle; normals and bounds are then
 * derived from them by explicit Recalculate calls, which the tests repeat after changing the data.
 * The builder collects the same lists in public vectors and turns them into a new mesh, bounds
 * included, on each CreateMesh call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/Mesh.h"
#include "math/MeshBuilder.h"

namespace dm {
namespace {

// Compares per component, so a failure names the axis that is off, though it is reported from here
// and not from the calling line.
void ExpectVecNear(const Vec3& a, const Vec3& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A 2 x 1 quad on the ground, offset from the origin, wound clockwise seen from above.
Mesh GroundQuad() {
    Mesh m;
    m.SetVertices({{1, 0, 1}, {1, 0, 2}, {3, 0, 2}, {3, 0, 1}});
    m.SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

TEST(Bounds, MinMaxContainsEncapsulate) {
    Bounds b = Bounds::FromMinMax({-1, 0, 2}, {3, 4, 2});
    ExpectVecNear(b.center, {1, 2, 2});
    // Extents are half the size: the box is 4 x 4 x 0, flat in z, and still has to contain the
    // points on its plane.
    ExpectVecNear(b.extents, {2, 2, 0});
    ExpectVecNear(b.min(), {-1, 0, 2});
    ExpectVecNear(b.max(), {3, 4, 2});

    struct Case {
        Vec3 p;
        bool inside;
    };
    const Case cases[] = {
        {{1, 2, 2}, true},      {{-1, 0, 2}, true},     {{3, 4, 2}, true},  // faces count
        {{3.01f, 2, 2}, false}, {{1, 2, 2.01f}, false}, {{1, -0.1f, 2}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(b.Contains(c.p), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;

    b.Encapsulate(Vec3{0, 1, 2});  // already inside: unchanged
    ExpectVecNear(b.min(), {-1, 0, 2});
    ExpectVecNear(b.max(), {3, 4, 2});
    b.Encapsulate(Vec3{5, -2, 0});
    ExpectVecNear(b.min(), {-1, -2, 0});
    ExpectVecNear(b.max(), {5, 4, 2});
    // The second argument is the full size, not the extents: 10 + 2 / 2 gives the new top z of 11.
    b.Encapsulate(Bounds({0, 0, 10}, {2, 2, 2}));
    ExpectVecNear(b.min(), {-1, -2, 0});
    ExpectVecNear(b.max(), {5, 4, 11});
}

TEST(Mesh, QuadBoundsAndNormals) {
    Mesh m = GroundQuad();
    m.RecalculateBounds();
    // The quad lies away from the origin, so a box that started out from zero would show here as a
    // minimum of 0.
    ExpectVecNear(m.bounds().min(), {1, 0, 1});
    ExpectVecNear(m.bounds().max(), {3, 0, 2});
    ExpectVecNear(m.bounds().center, {2, 0, 1.5f});

    m.RecalculateNormals();
    // Without the size check an empty list would pass the loop below unseen.
    ASSERT_EQ(m.normals().size(), 4u);
    for (const Vec3& n : m.normals())
        ExpectVecNear(n, axis::up);

    // Reversing the winding turns the face over.
    m.SetTriangles({0, 2, 1, 0, 3, 2});
    m.RecalculateNormals();
    for (const Vec3& n : m.normals())
        ExpectVecNear(n, -axis::up);

    // The box of the quad must not survive once the vertices are gone.
    m.SetVertices({});
    m.SetTriangles({});
    m.RecalculateBounds();
    EXPECT_EQ(m.bounds(), Bounds{});
}

TEST(Mesh, NormalsAreWeightedByArea) {
    Mesh m;
    // Vertex 0 is shared by a 4 x 4 ground triangle and a 1 x 1 wall triangle facing -z.
    m.SetVertices({{0, 0, 0}, {0, 0, 4}, {4, 0, 0}, {0, 1, 0}, {1, 0, 0}, {9, 9, 9}});
    m.SetTriangles({0, 1, 2, 0, 3, 4});
    m.RecalculateNormals();
    // The cross products of the edges are (0, 16, 0) for the ground and (0, 0, -1) for the wall,
    // and their lengths are twice the areas. Summing them before normalizing gives the weighting;
    // averaging unit normals would tilt the result to 45 degrees.
    ExpectVecNear(m.normals()[0], glm::normalize(Vec3{0, 16, -1}));
    ExpectVecNear(m.normals()[1], axis::up);
    ExpectVecNear(m.normals()[3], -axis::forward);
    ExpectVecNear(m.normals()[5], Vec3{0});  // used by no triangle
}

TEST(Mesh, BadTrianglesAreSkipped) {
    Mesh m = GroundQuad();
    // The triples are (0, 1, 2), (0, 2, 7) and (3, -1, 0), with 0, 2 left over. Vertex 3 occurs
    // only in a bad triple, so its zero normal below shows that the whole triangle is dropped.
    m.SetTriangles({0, 1, 2, 0, 2, 7, 3, -1, 0, 0, 2});  // out of range, negative, loose tail
    m.RecalculateNormals();
    ExpectVecNear(m.normals()[1], axis::up);
    ExpectVecNear(m.normals()[3], Vec3{0});
    for (const Vec3& n : m.normals())
        EXPECT_FALSE(std::isnan(n.x));
}

TEST(Mesh, VersionMovesWithDrawnData) {
    Mesh m;
    std::uint64_t last = m.version();
    // Moves `last` on each call, so every check covers only what was called since the one before.
    // It asks for a rise, not for a rise by one.
    const auto bumped = [&] {
        const bool moved = m.version() > last;
        last = m.version();
        return moved;
    };
    m.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    EXPECT_TRUE(bumped());
    m.SetTriangles({0, 1, 2});
    EXPECT_TRUE(bumped());
    m.SetNormals({axis::up, axis::up, axis::up});
    EXPECT_TRUE(bumped());
    m.SetUV({{0, 0}, {0, 1}, {1, 0}});
    EXPECT_TRUE(bumped());
    m.SetColors({Color{}, Color{}, Color{}});
    EXPECT_TRUE(bumped());
    m.RecalculateNormals();
    EXPECT_TRUE(bumped());
    // The box is not drawn data, so working it out leaves the version alone.
    m.RecalculateBounds();
    EXPECT_FALSE(bumped());
    m.Clear();
    EXPECT_TRUE(bumped());
    EXPECT_EQ(m.vertexCount(), 0u);
}

TEST(MeshBuilder, StartsEmptyAndKeepsIndexOrder) {
    MeshBuilder b;
    EXPECT_TRUE(b.vertices.empty() && b.normals.empty() && b.uvs.empty() && b.indices.empty());
    b.AddTriangle(2, 0, 1);
    b.AddTriangle(3, 5, 4);
    EXPECT_EQ(b.indices, (std::vector<std::int32_t>{2, 0, 1, 3, 5, 4}));
}

TEST(MeshBuilder, CopiesNormalsAndUvsOnlyWhenOnePerVertex) {
    struct Case {
        std::size_t normals, uvs;
        bool keepNormals, keepUvs;
    };
    // Normals and uvs are judged separately: a wrong count drops that list alone, and the mesh is
    // still made.
    const Case cases[] = {
        {3, 3, true, true}, {2, 3, false, true}, {3, 4, true, false}, {0, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normals << " normals, " << c.uvs << " uvs");
        MeshBuilder b;
        b.vertices = {{-1, 2, 0}, {4, 0, 1}, {0, -3, 5}};
        b.normals.assign(c.normals, axis::right);
        b.uvs.assign(c.uvs, Vec2{0.25f, 0.75f});
        b.AddTriangle(0, 2, 1);

        const std::shared_ptr<Mesh> m = b.CreateMesh();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->vertices(), b.vertices);
        EXPECT_EQ(m->triangles(), (std::vector<std::int32_t>{0, 2, 1}));
        EXPECT_EQ(m->normals().size(), c.keepNormals ? 3u : 0u);
        EXPECT_EQ(m->uv().size(), c.keepUvs ? 3u : 0u);
        if (c.keepNormals) {
            EXPECT_EQ(m->normals()[1], axis::right);
        }
        if (c.keepUvs) {
            EXPECT_EQ(m->uv()[2], (Vec2{0.25f, 0.75f}));
        }
        // Nothing here calls RecalculateBounds, so CreateMesh has to have done it.
        ExpectVecNear(m->bounds().min(), {-1, -3, 0});
        ExpectVecNear(m->bounds().max(), {4, 2, 5});
    }
}

TEST(MeshBuilder, EachCallMakesAnIndependentMesh) {
    MeshBuilder b;
    b.vertices = {{0, 0, 0}};
    const auto first = b.CreateMesh();
    // Growing the builder's list after the first call must not reach the first mesh, which stays
    // at one vertex.
    b.vertices.push_back({1, 1, 1});
    const auto second = b.CreateMesh();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->vertexCount(), 1u);
    EXPECT_EQ(second->vertexCount(), 2u);
    EXPECT_EQ(b.vertices.size(), 2u);  // the builder keeps its lists
}

}  // namespace
}  // namespace dm
