#pragma once
// The mesh a UI graphic draws: vertices in the graphic's local space with a byte colour and a
// texture coordinate. `VertexHelper` holds a graphic's mesh while mesh modifiers rewrite it.
#include <cstdint>
#include <vector>

#include "engine/object/Vectors.h"

namespace zef::engine {

// A colour of one byte per channel.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    static Color32 From(Color color);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    friend bool operator==(Color32, Color32) = default;
};

struct UIVertex {
    Vector3 position;
    Color32 color;
    Vector2 uv;
};

class VertexHelper {
  public:
    void Clear() {
        mVertices.clear();
        mIndices.clear();
    }
    int currentVertCount() const { return static_cast<int>(mVertices.size()); }
    void AddVert(const UIVertex& vertex) { mVertices.push_back(vertex); }
    void AddTriangle(int a, int b, int c) { mIndices.insert(mIndices.end(), {a, b, c}); }
    // Every triangle's three vertices in turn (vertices shared by triangles repeat).
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;
    // Replaces nothing: appends the triangles of `stream`, three vertices each.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

    const std::vector<UIVertex>& vertices() const { return mVertices; }
    const std::vector<int>& indices() const { return mIndices; }

  private:
    std::vector<UIVertex> mVertices;
    std::vector<int> mIndices;
};

}  // namespace zef::engine
