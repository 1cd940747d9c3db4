#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectLayout.h"

namespace zef::engine {
namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// A radial fill in the unit square of the image: the sweep turns about `centre`, the full
// sweep is `span` degrees, and the filled part runs counter-clockwise from `from` to `to`.
struct Sweep {
    Vector2 centre;
    float from = 0, to = 0;
};

// Where each origin puts the centre and the ray a clockwise fill starts from (degrees,
// counter-clockwise from the +x axis; y runs up). A counter-clockwise fill of a corner or an
// edge starts from the far ray of the same span; a full circle starts from the same ray.
Sweep RadialSweep(Image::FillMethod method, int origin, bool clockwise, float amount) {
    Vector2 centre{0.5f, 0.5f};
    float start = -90, span = 360;
    switch (method) {
        case Image::FillMethod::Radial90: {
            static constexpr Vector2 kCorners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // BL, TL, TR, BR
            static constexpr float kStarts[] = {90, 0, -90, 180};
            const int i = origin >= 0 && origin < 4 ? origin : 0;
            centre = kCorners[i], start = kStarts[i], span = 90;
            break;
        }
        case Image::FillMethod::Radial180: {
            static constexpr Vector2 kEdges[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // bottom, left, top, right
            static constexpr float kStarts[] = {180, 90, 0, -90};
            const int i = origin >= 0 && origin < 4 ? origin : 0;
            centre = kEdges[i], start = kStarts[i], span = 180;
            break;
        }
        default: {
            static constexpr float kStarts[] = {-90, 0, 90, 180};  // bottom, right, top, left
            start = kStarts[origin >= 0 && origin < 4 ? origin : 0];
            break;
        }
    }
    const float swept = amount * span;
    if (clockwise) return {centre, start - swept, start};
    const float from = span < 360 ? start - span : start;
    return {centre, from, from + swept};
}

using Polygon = std::vector<Vector2>;

// The part of a convex polygon on the side of the line through `at` that `normal` points to.
Polygon KeepSide(const Polygon& polygon, Vector2 at, Vector2 normal) {
    Polygon kept;
    // A corner on the line would come twice; repeated points make degenerate triangles.
    const auto keep = [&](Vector2 p) {
        if (kept.empty() || !(kept.back() == p)) kept.push_back(p);
    };
    const auto side = [&](Vector2 p) { return (p.x - at.x) * normal.x + (p.y - at.y) * normal.y; };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const float sa = side(a), sb = side(b);
        if (sa >= 0) keep(a);
        if ((sa >= 0) != (sb >= 0)) keep(a + (b - a) * (sa / (sa - sb)));
    }
    if (kept.size() > 1 && kept.front() == kept.back()) kept.pop_back();
    return kept;
}

// The unit square cut to the wedge between two rays (at most 90 degrees apart, so convex).
Polygon Wedge(Vector2 centre, float fromDegrees, float toDegrees) {
    const float a = fromDegrees * kDegrees, b = toDegrees * kDegrees;
    Polygon square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    square = KeepSide(square, centre, {-std::sin(a), std::cos(a)});
    return KeepSide(square, centre, {std::sin(b), -std::cos(b)});
}

}  // namespace

void Image::SetFillAmount(float amount) {
    mFillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (sprite == nullptr || rect == nullptr) return;
    RectLayout::SetSize(*rect, {sprite->rect().width, sprite->rect().height});
}

void Image::PopulateMesh(VertexHelper& vh) const {
    const RectTransform* rect = rectTransform();
    if (rect == nullptr) return;
    const Rect area = RectLayout::LocalRect(*rect);
    if (type != Type::Filled || mFillAmount >= 1) return AddQuad(vh, area, {0, 0, 1, 1});
    if (mFillAmount <= 0) return;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            const float left = fillOrigin == 1 ? 1 - mFillAmount : 0;  // origin 1 fills from the right
            return AddQuad(vh, {area.x + left * area.width, area.y, area.width * mFillAmount, area.height},
                           {left, 0, mFillAmount, 1});
        }
        case FillMethod::Vertical: {
            const float bottom = fillOrigin == 1 ? 1 - mFillAmount : 0;  // origin 1 fills from the top
            return AddQuad(vh, {area.x, area.y + bottom * area.height, area.width, area.height * mFillAmount},
                           {0, bottom, 1, mFillAmount});
        }
        default:
            return AddRadialFill(vh, area);
    }
}

// The sweep is cut into wedges of at most a right angle, each a convex piece of the square
// drawn as a fan; the square maps onto the rectangle, so a wide image sweeps by its corners.
void Image::AddRadialFill(VertexHelper& vh, Rect area) const {
    const Sweep sweep = RadialSweep(fillMethod, fillOrigin, fillClockwise, mFillAmount);
    const Color32 tint = Color32::From(color);
    for (float from = sweep.from; from < sweep.to; from += 90) {
        const Polygon piece = Wedge(sweep.centre, from, std::min(from + 90, sweep.to));
        if (piece.size() < 3) continue;
        const int first = vh.currentVertCount();
        for (const Vector2 p : piece) vh.AddVert({{area.x + p.x * area.width, area.y + p.y * area.height, 0}, tint, p});
        for (int i = 1; i + 1 < static_cast<int>(piece.size()); ++i) vh.AddTriangle(first, first + i, first + i + 1);
    }
}

}  // namespace zef::engine
