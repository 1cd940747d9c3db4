#pragma once
// An axis-aligned box: a centre and half-sizes (extents), in 32-bit floats. Renderers give
// their world-space box in this form; meshes their local one.
#include <algorithm>

#include "engine/object/Geometry.h"

namespace zef::engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }

    // Grows the box to hold `point` (or `other`).
    void Encapsulate(Vector3 point) {
        const Vector3 low = min(), high = max();
        *this = FromMinMax({std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)},
                           {std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)});
    }
    void Encapsulate(const Bounds& other) {
        Encapsulate(other.min());
        Encapsulate(other.max());
    }
    bool Contains(Vector3 point) const {
        const Vector3 low = min(), high = max();
        return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y &&
               point.z >= low.z && point.z <= high.z;
    }

    friend bool operator==(const Bounds& a, const Bounds& b) = default;
};

}  // namespace zef::engine
