/*
 * Converts float colours to bytes and moves meshes between indexed form and a flat stream of three
 * vertices per triangle.
 */
#include "engine/ui/UIVertex.h"

#include <algorithm>
#include <cmath>

namespace zef::engine {

Color32 Color32::From(Color color) {
    auto channel = [](float value) {
        // Clamping first keeps the result within a byte; 0.5 gives 127.5, which rounds to 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(mIndices.size());
    for (int index : mIndices) stream.push_back(mVertices[static_cast<std::size_t>(index)]);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    // Leftover vertices are dropped: a stream of 7 yields two triangles.
    for (std::size_t i = 0; i + 2 < stream.size(); i += 3) {
        const int first = currentVertCount();
        for (std::size_t k = 0; k < 3; ++k) AddVert(stream[i + k]);
        AddTriangle(first, first + 1, first + 2);
    }
}

}  // namespace zef::engine
