#pragma once
// Four-component value types beside the geometry of Geometry.h: a 4D vector and an RGBA
// colour, in 32-bit floats.
#include "engine/object/Geometry.h"

namespace zef::engine {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    friend bool operator==(Vector4 a, Vector4 b) = default;
};

// Channels from 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    friend bool operator==(Color a, Color b) = default;
};

}  // namespace zef::engine
