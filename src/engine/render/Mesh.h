#pragma once
// A triangle mesh: vertex positions with optional uvs, colours and normals, and triangles as
// vertex indices, three per triangle. Loaded from ".mesh.json" files (engine/assets) or built
// by components every frame (a mesh filter's own mesh). Shared by whoever holds it; main
// thread only.
//
// Setting the vertices recomputes the bounds. The other per-vertex lists are either empty or
// have one entry per vertex, and every triangle index names a vertex; a setter given anything
// else throws std::invalid_argument and leaves the mesh as it was. Setting fewer vertices
// than the triangles use drops the triangles, as the old ones no longer mean anything.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/object/Geometry.h"
#include "engine/object/Vectors.h"
#include "engine/render/Bounds.h"

namespace zef::engine {

// A mesh as stored in a file (".mesh.json"):
//   { "vertices": [[x, y, z], ...], "uv": [[u, v], ...], "triangles": [0, 1, 2, ...] }
// "uv" is optional or has one entry per vertex.
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<std::int32_t> triangles;
};

class Mesh : public Asset {
  public:
    Mesh() = default;
    // Throws std::invalid_argument when the lists do not fit together (see above).
    Mesh(std::string name, MeshData data);
    Mesh(const Mesh&) = default;
    Mesh& operator=(const Mesh&) = default;

    const std::vector<Vector3>& vertices() const { return mVertices; }
    const std::vector<Vector2>& uv() const { return mUv; }
    const std::vector<Color>& colors() const { return mColors; }
    const std::vector<Vector3>& normals() const { return mNormals; }
    const std::vector<std::int32_t>& triangles() const { return mTriangles; }
    std::size_t vertexCount() const { return mVertices.size(); }
    // The box around the vertices in the mesh's own space (empty at the origin without any).
    const Bounds& bounds() const { return mBounds; }

    // The setters copy into the mesh's own lists, keeping their storage between frames.
    void SetVertices(std::span<const Vector3> vertices);
    void SetUVs(std::span<const Vector2> uv);
    void SetColors(std::span<const Color> colors);
    void SetNormals(std::span<const Vector3> normals);
    void SetTriangles(std::span<const std::int32_t> triangles);
    // Empties every list.
    void Clear();

    // Each vertex's normal: the normalised sum of the faces' normals around it, weighted by
    // their area (zero for a vertex of degenerate faces only).
    void RecalculateNormals();
    void RecalculateBounds();

  protected:
    void DropContent() override { Clear(); }

  private:
    template <typename T>
    void SetPerVertex(std::vector<T>& list, std::span<const T> values, const char* what);

    std::vector<Vector3> mVertices;
    std::vector<Vector2> mUv;
    std::vector<Color> mColors;
    std::vector<Vector3> mNormals;
    std::vector<std::int32_t> mTriangles;
    Bounds mBounds;
};

}  // namespace zef::engine
