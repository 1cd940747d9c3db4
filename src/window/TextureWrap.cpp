/*
 * Cuts triangles along the whole texture coordinates, first into columns one repetition wide and
 * then each column into cells, and moves each cell's corners back into 0…1. Cut corners get
 * position, colour and coordinates mixed by the same share, so the picture does not shift at a
 * cut. Each piece is appended to one shared output list, with indices counted from where its own
 * corners begin.
 */
#include "window/TextureWrap.h"

#include <algorithm>
#include <cmath>

namespace zef::window {
namespace {

using Polygon = std::vector<SDL_Vertex>;

float Coordinate(const SDL_Vertex& vertex, int axis) {
    return axis == 0 ? vertex.tex_coord.x : vertex.tex_coord.y;
}

Uint8 Between(Uint8 a, Uint8 b, float t) {
    return static_cast<Uint8>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t));
}

SDL_Vertex Between(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    const auto mix = [t](float x, float y) { return x + (y - x) * t; };
    return {{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
            {Between(a.color.r, b.color.r, t), Between(a.color.g, b.color.g, t), Between(a.color.b, b.color.b, t),
             Between(a.color.a, b.color.a, t)},
            {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
}

// The part of a convex polygon whose coordinate on `axis` is at least `bound` (`sign` 1) or
// at most `bound` (`sign` -1).
Polygon KeepSide(const Polygon& polygon, int axis, float bound, float sign) {
    // Walks the edges in order, from the last corner back to the first, and keeps corners on the
    // bound or on its kept side. An edge that changes sides adds the crossing point, so the result
    // stays convex and in order. An empty polygon gives an empty one.
    Polygon kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const SDL_Vertex& a = polygon[i];
        const SDL_Vertex& b = polygon[(i + 1) % polygon.size()];
        const float sa = (Coordinate(a, axis) - bound) * sign, sb = (Coordinate(b, axis) - bound) * sign;
        if (sa >= 0) kept.push_back(a);
        // The two distances lie on different sides, so their difference is never zero. With
        // corners at 0.5 and 1.5, bound 1 and sign 1 they are -0.5 and 0.5, and the cut falls at
        // 0.5 of the edge.
        if ((sa >= 0) != (sb >= 0)) kept.push_back(Between(a, b, sa / (sa - sb)));
    }
    return kept;
}

// A coordinate of a piece that lies in the repetition starting at `repetition`, in 0…1. A
// clamped piece outside the picture keeps a sliver of its extent at the edge: SDL draws
// nothing of a triangle whose coordinates have no extent.
float Wrapped(float coordinate, float repetition, engine::TextureWrapMode mode) {
    constexpr float kSliver = 1e-3f;
    // A corner made by a cut can miss the whole coordinate by a rounding error; the clamp keeps it
    // from leaving 0…1.
    const float within = std::clamp(coordinate - repetition, 0.0f, 1.0f);
    if (mode == engine::TextureWrapMode::Repeat || repetition == 0) return within;
    // For example, 2.5 in repetition 2 becomes 0.9995, and -0.5 in repetition -1 becomes 0.0005.
    return repetition < 0 ? within * kSliver : 1 - kSliver + within * kSliver;
}

void AddPieces(const Polygon& triangle, engine::TextureWrapMode mode, TriangleList& out) {
    float low[2], high[2];
    for (int axis = 0; axis < 2; ++axis) {
        low[axis] = high[axis] = Coordinate(triangle[0], axis);
        for (const SDL_Vertex& vertex : triangle) {
            low[axis] = std::min(low[axis], Coordinate(vertex, axis));
            high[axis] = std::max(high[axis], Coordinate(vertex, axis));
        }
        if (!std::isfinite(low[axis]) || !std::isfinite(high[axis])) return;
    }
    // Counted as a float, since the product could be too large for an int. From -0.5 to 1.5 on one
    // axis the floors are -1 and 1, which makes 3 repetitions.
    const float cells = (std::floor(high[0]) - std::floor(low[0]) + 1) * (std::floor(high[1]) - std::floor(low[1]) + 1);
    if (cells > kMaxRepetitions) return;
    const float u0 = std::floor(low[0]), v0 = std::floor(low[1]);
    for (float u = u0; u == u0 || u < high[0]; ++u) {
        const Polygon column = KeepSide(KeepSide(triangle, 0, u, 1), 0, u + 1, -1);
        for (float v = v0; v == v0 || v < high[1]; ++v) {
            Polygon piece = KeepSide(KeepSide(column, 1, v, 1), 1, v + 1, -1);
            // The cells cover the triangle's bounding box, so a slanted triangle misses some of
            // them and leaves no piece there.
            if (piece.size() < 3) continue;
            const int first = static_cast<int>(out.vertices.size());
            for (SDL_Vertex& vertex : piece) {
                vertex.tex_coord = {Wrapped(vertex.tex_coord.x, u, mode), Wrapped(vertex.tex_coord.y, v, mode)};
                out.vertices.push_back(vertex);
            }
            // A fan from the first corner fills the piece because it is convex: five corners give
            // three triangles.
            for (int i = 1; i + 1 < static_cast<int>(piece.size()); ++i) out.indices.insert(out.indices.end(), {first, first + i, first + i + 1});
        }
    }
}

}  // namespace

bool InsideOneRepetition(const std::vector<SDL_Vertex>& vertices) {
    return std::all_of(vertices.begin(), vertices.end(), [](const SDL_Vertex& vertex) {
        return vertex.tex_coord.x >= 0 && vertex.tex_coord.x <= 1 && vertex.tex_coord.y >= 0 && vertex.tex_coord.y <= 1;
    });
}

TriangleList WrapTextureCoordinates(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                                    engine::TextureWrapMode mode) {
    TriangleList out;
    const auto count = static_cast<int>(vertices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (std::min({a, b, c}) < 0 || std::max({a, b, c}) >= count) continue;
        AddPieces({vertices[static_cast<std::size_t>(a)], vertices[static_cast<std::size_t>(b)], vertices[static_cast<std::size_t>(c)]},
                  mode, out);
    }
    return out;
}

}  // namespace zef::window
