/*
 * Keeps a mesh's lists consistent with each other while they are replaced one at a time. The
 * vertices come first, because the other setters check their input against the current vertex
 * count. Input is checked before anything is stored, and a changed vertex count drops the lists
 * that no longer match. Normals and bounds are derived from the stored lists; later vertex changes
 * refresh the bounds but not the normals.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace zef::engine {

Mesh::Mesh(std::string name, MeshData data) : Asset(std::move(name)) {
    SetVertices(data.vertices);
    SetUVs(data.uv);
    SetTriangles(data.triangles);
}

template <typename T>
void Mesh::SetPerVertex(std::vector<T>& list, std::span<const T> values, const char* what) {
    // An empty list passes for any vertex count and removes the attribute.
    if (!values.empty() && values.size() != mVertices.size()) {
        throw std::invalid_argument(std::string("mesh ") + what + " need one entry per vertex (" +
                                    std::to_string(mVertices.size()) + "), got " +
                                    std::to_string(values.size()));
    }
    list.assign(values.begin(), values.end());
}

void Mesh::SetVertices(std::span<const Vector3> vertices) {
    // Both tests need the old count, so they run before the assignment. Going from 4 vertices to 3
    // drops the triangles; growing keeps them, as their indices still name vertices. An equal
    // count keeps uvs, colours and normals.
    if (vertices.size() < mVertices.size()) mTriangles.clear();
    if (vertices.size() != mVertices.size()) {
        mUv.clear();
        mColors.clear();
        mNormals.clear();
    }
    mVertices.assign(vertices.begin(), vertices.end());
    RecalculateBounds();
}

void Mesh::SetUVs(std::span<const Vector2> uv) {
    SetPerVertex(mUv, uv, "uvs");
}
void Mesh::SetColors(std::span<const Color> colors) {
    SetPerVertex(mColors, colors, "colours");
}
void Mesh::SetNormals(std::span<const Vector3> normals) {
    SetPerVertex(mNormals, normals, "normals");
}

void Mesh::SetTriangles(std::span<const std::int32_t> triangles) {
    if (triangles.size() % 3 != 0) throw std::invalid_argument("mesh triangles need three indices each");
    for (const std::int32_t index : triangles) {
        // The sign is tested first, since a negative index would turn into a huge unsigned value
        // in the cast.
        if (index < 0 || static_cast<std::size_t>(index) >= mVertices.size()) {
            throw std::invalid_argument("mesh triangle index " + std::to_string(index) + " is not below " +
                                        std::to_string(mVertices.size()));
        }
    }
    mTriangles.assign(triangles.begin(), triangles.end());
}

void Mesh::Clear() {
    mVertices.clear();
    mUv.clear();
    mColors.clear();
    mNormals.clear();
    mTriangles.clear();
    mBounds = {};
}

void Mesh::RecalculateNormals() {
    mNormals.assign(mVertices.size(), Vector3{});
    // Written as i + 2 < size because size - 2 would wrap around for an empty list.
    for (std::size_t i = 0; i + 2 < mTriangles.size(); i += 3) {
        const auto a = mTriangles[i], b = mTriangles[i + 1], c = mTriangles[i + 2];
        // Left unnormalised: its length is twice the triangle's area, which is what weights the
        // sum.
        const Vector3 face = Vector3::Cross(mVertices[b] - mVertices[a], mVertices[c] - mVertices[a]);
        mNormals[a] = mNormals[a] + face;
        mNormals[b] = mNormals[b] + face;
        mNormals[c] = mNormals[c] + face;
    }
    for (Vector3& normal : mNormals) {
        const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
        // The threshold avoids dividing by a length of zero or nearly zero.
        normal = length > 1e-20f ? normal * (1.0f / length) : Vector3{};
    }
}

void Mesh::RecalculateBounds() {
    if (mVertices.empty()) {
        mBounds = {};
        return;
    }
    // Starts from a real vertex, so the box does not take in the origin needlessly.
    Vector3 low = mVertices.front(), high = low;
    for (const Vector3& v : mVertices) {
        low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
        high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
    }
    mBounds = Bounds::FromMinMax(low, high);
}

}  // namespace zef::engine
