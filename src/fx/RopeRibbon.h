#pragma once
// The points of a rope and the textured ribbon drawn through them, shared by the rope bridge
// and the vine. The ribbon has two vertices per point, `lineWidth` apart across the rope, with
// v = 1 on the left and 0 on the right of the walking direction and u the length walked so far,
// so a repeating texture shows once per world unit. Its triangles, for the k-th step (k from 0,
// c = 3 + 2k): (c-3, c-2, c-1) and (c, c-1, c-2).
#include <cstdint>
#include <vector>

#include "engine/object/Geometry.h"
#include "engine/render/Mesh.h"

namespace zef {

struct RopeSegment {
    engine::Vector2 posNow;
    engine::Vector2 posOld;

    RopeSegment() = default;
    // A point at rest at `position`.
    explicit RopeSegment(engine::Vector2 position) : posNow(position), posOld(position) {}
};

// Builds the ribbon into a mesh, keeping its lists between frames so a rebuild allocates
// nothing once the rope's size is steady.
class RopeRibbon {
  public:
    // Clears `mesh` and, with two points or more, sets its vertices, triangles and uvs and
    // recomputes its normals.
    void Build(const std::vector<RopeSegment>& points, float lineWidth, engine::Mesh& mesh);

  private:
    std::vector<engine::Vector3> mVertices;
    std::vector<engine::Vector2> mUv;
    std::vector<std::int32_t> mTriangles;
};

// Unit vector along `v`, or zero when it is not longer than 1e-5 (the engine's tolerance).
engine::Vector2 Normalized(engine::Vector2 v);
float Magnitude(engine::Vector2 v);
float Distance(engine::Vector3 a, engine::Vector3 b);

}  // namespace zef
