/*
 * Checks what a mesh derives from its lists, namely normals and bounds, and which lists it
 * refuses. A shared unit square is the usual start, and tests then replace its lists through the
 * setters. Vertices go in before triangles, because each index is checked against the vertices
 * present.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace zef::engine;

namespace {

// A unit square in the x-y plane, wound counter-clockwise as seen from +z.
Mesh Square() {
    Mesh mesh;
    const std::vector<Vector3> vertices{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Two triangles share the diagonal from 0 to 2. For the first, the edges (1, 0, 0) and (1, 1,
    // 0) have the cross product (0, 0, 1), so its normal points to +z.
    const std::vector<std::int32_t> triangles{0, 1, 2, 0, 2, 3};
    mesh.SetVertices(vertices);
    mesh.SetTriangles(triangles);
    return mesh;
}

TEST(MeshTest, NormalsFollowTheWindingAndDegenerateFacesGiveZero) {
    Mesh mesh = Square();
    mesh.RecalculateNormals();
    for (const Vector3& normal : mesh.normals()) EXPECT_EQ(normal, (Vector3{0, 0, 1}));

    // Two vertices on one spot: the only face has no area, so no direction.
    const std::vector<Vector3> collapsed{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}};
    const std::vector<std::int32_t> face{0, 1, 2};
    // The square's triangles name vertex 3, which a list of three lacks, so they are dropped here
    // before the new face goes in.
    mesh.SetVertices(collapsed);
    mesh.SetTriangles(face);
    mesh.RecalculateNormals();
    // Scaling a zero cross product to length 1 would divide by zero and give NaN; the zero vector
    // is expected instead.
    for (const Vector3& normal : mesh.normals()) EXPECT_EQ(normal, (Vector3{}));
}

TEST(MeshTest, BoundsFollowTheVertices) {
    Mesh mesh = Square();
    EXPECT_EQ(mesh.bounds().center, (Vector3{0.5f, 0.5f, 0}));
    EXPECT_EQ(mesh.bounds().size(), (Vector3{1, 1, 0}));
    const std::vector<Vector3> moved{{-2, 1, 3}, {2, 5, 3}};
    // The bounds follow at once, with no call to recalculate them.
    mesh.SetVertices(moved);
    EXPECT_EQ(mesh.bounds().min(), (Vector3{-2, 1, 3}));
    EXPECT_EQ(mesh.bounds().max(), (Vector3{2, 5, 3}));
    mesh.Clear();
    EXPECT_EQ(mesh.bounds(), Bounds{});
}

TEST(MeshTest, ListsThatDoNotFitAreRefusedAndChangeNothing) {
    Mesh mesh = Square();
    const std::vector<Vector2> threeUvs{{0, 0}, {1, 0}, {1, 1}};
    EXPECT_THROW(mesh.SetUVs(threeUvs), std::invalid_argument);
    EXPECT_TRUE(mesh.uv().empty());
    // Index 4 is one past the end: the square's vertices are 0 to 3.
    const std::vector<std::int32_t> outOfRange{0, 1, 4};
    const std::vector<std::int32_t> notTriples{0, 1};
    EXPECT_THROW(mesh.SetTriangles(outOfRange), std::invalid_argument);
    EXPECT_THROW(mesh.SetTriangles(notTriples), std::invalid_argument);
    EXPECT_EQ(mesh.triangles().size(), 6u);
    // Fewer vertices than the triangles name: the triangles go with them.
    const std::vector<Vector3> two{{0, 0, 0}, {1, 0, 0}};
    mesh.SetVertices(two);
    EXPECT_TRUE(mesh.triangles().empty());
}

TEST(MeshTest, LoadedDataIsCheckedLikeSetters) {
    // One vertex, but a triangle that names index 1.
    EXPECT_THROW(Mesh("bad", MeshData{{{0, 0, 0}}, {}, {0, 0, 1}}), std::invalid_argument);
    const Mesh mesh("tri", MeshData{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0}, {1, 0}, {0, 1}}, {0, 1, 2}});
    EXPECT_EQ(mesh.uv().size(), 3u);
}

}  // namespace
