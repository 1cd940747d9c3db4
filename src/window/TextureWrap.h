#pragma once
// SDL draws texture coordinates in 0…1 only (it refuses a whole mesh with one outside), so
// triangles whose coordinates run beyond are cut at every whole coordinate into pieces that
// each lie in one repetition of the picture, and each piece's coordinates are brought back
// into 0…1: shifted by the repetition (Repeat) or held at the edge (Clamp, with a sliver of
// extent: SDL draws nothing of a triangle whose coordinates have none).
#include <SDL.h>

#include <vector>

#include "engine/assets/Texture2D.h"

namespace zef::window {

struct TriangleList {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

// True when every texture coordinate lies in 0…1.
bool InsideOneRepetition(const std::vector<SDL_Vertex>& vertices);

// The triangles cut as above. Triangles with an index out of range, a coordinate that is not
// finite, or over more than kMaxRepetitions repetitions of the picture are left out (a
// coordinate of a billion would otherwise cut one triangle for ever).
TriangleList WrapTextureCoordinates(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                                    engine::TextureWrapMode mode);

inline constexpr int kMaxRepetitions = 65536;

}  // namespace zef::window
