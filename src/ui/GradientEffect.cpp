/*
 * Recolours a mesh by vertex height. ModifyMesh copies the triangle stream out, has ApplyGradient
 * overwrite the colours, and puts the stream back; positions stay as they were. ApplyGradient
 * needs two passes, since the height range must be known before a vertex can be placed in it.
 */
#include "ui/GradientEffect.h"

#include <algorithm>
#include <cstdint>

namespace zef {

void GradientEffect::ModifyMesh(engine::VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    std::vector<engine::UIVertex> list;
    vh.GetUIVertexStream(list);
    ApplyGradient(list, 0, static_cast<int>(list.size()));
    // The old vertices are dropped before the recoloured copy goes in, so the mesh does not hold
    // both.
    vh.Clear();
    vh.AddUIVertexTriangleStream(list);
}

void GradientEffect::ApplyGradient(std::vector<engine::UIVertex>& list, int start, int end) const {
    if (list.empty() || start >= end) return;
    const auto first = static_cast<std::size_t>(start);
    const auto last = std::min(static_cast<std::size_t>(end), list.size());
    float bottom = list[0].position.y;
    float top = bottom;
    for (std::size_t i = first; i < last; ++i) {
        const float y = list[i].position.y;
        // `else` is enough here, because both bounds start from the same value and one vertex
        // cannot lie beyond both.
        if (y > top) {
            top = y;
        } else if (y < bottom) {
            bottom = y;
        }
    }
    const float height = top - bottom;
    auto mix = [](std::uint8_t low, std::uint8_t high, float t) {
        // Computed in float because high may be below low: 0 to 255 at t = 0.5 gives 127.5, stored
        // as 127.
        return static_cast<std::uint8_t>(static_cast<float>(low) +
                                         t * (static_cast<float>(high) - static_cast<float>(low)));
    };
    for (std::size_t i = first; i < last; ++i) {
        // A flat mesh has no height to spread over: it takes the bottom colour.
        const float t = height > 0 ? std::clamp((list[i].position.y - bottom) / height, 0.0f, 1.0f) : 0.0f;
        list[i].color = {mix(bottomColor.r, topColor.r, t), mix(bottomColor.g, topColor.g, t),
                         mix(bottomColor.b, topColor.b, t), mix(bottomColor.a, topColor.a, t)};
    }
}

}  // namespace zef
