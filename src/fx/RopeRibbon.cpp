/*
 * Turns a list of points into a strip of quads, two triangles per step, and holds the small vector
 * helpers the rope code uses.
 */
#include "fx/RopeRibbon.h"

#include <cmath>

namespace zef {

using engine::Vector2;
using engine::Vector3;

float Magnitude(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Vector2 Normalized(Vector2 v) {
    const float length = Magnitude(v);
    return length > 1e-5f ? Vector2{v.x / length, v.y / length} : Vector2{};
}

float Distance(Vector3 a, Vector3 b) {
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

void RopeRibbon::Build(const std::vector<RopeSegment>& points, float lineWidth, engine::Mesh& mesh) {
    // Cleared before anything else, so with fewer than two points the mesh stays empty instead of
    // showing the last ribbon.
    mesh.Clear();
    mVertices.clear();
    mUv.clear();
    mTriangles.clear();
    float walked = 0;
    std::int32_t c = 3;
    for (std::size_t i = 1; i < points.size(); ++i, c += 2) {
        const Vector2 p = points[i - 1].posNow, q = points[i].posNow;
        const Vector2 step = q - p;
        const float d = Magnitude(step);
        const Vector2 dir = d > 1e-5f ? Vector2{step.x / d, step.y / d} : Vector2{};
        // For a step along +x and a width of 0.1 this is (0, -0.05), so the first vertex of the
        // pair lies below the rope. Coinciding points give zero, and the ribbon narrows to a point
        // there.
        const Vector2 n = Vector2{dir.y, -dir.x} * lineWidth * 0.5f;
        if (i == 1) {
            mVertices.push_back({p.x + n.x, p.y + n.y, 0});
            mVertices.push_back({p.x - n.x, p.y - n.y, 0});
            mUv.push_back({0, 1});
            mUv.push_back({0, 0});
        }
        walked += d;
        mVertices.push_back({q.x + n.x, q.y + n.y, 0});
        mVertices.push_back({q.x - n.x, q.y - n.y, 0});
        mUv.push_back({walked, 1});
        mUv.push_back({walked, 0});
        // The far pair of one step is the near pair of the next: step 0 uses vertices 0 to 3, step
        // 1 uses 2 to 5.
        mTriangles.insert(mTriangles.end(), {c - 3, c - 2, c - 1, c, c - 1, c - 2});
    }
    if (mVertices.empty()) return;
    mesh.SetVertices(mVertices);
    mesh.SetTriangles(mTriangles);
    mesh.SetUVs(mUv);
    mesh.RecalculateNormals();
}

}  // namespace zef
