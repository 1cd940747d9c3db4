#pragma once
// Layout arithmetic of screen elements (RectTransform): the size of a rectangle from its
// anchors and its parent's size, the local position its anchored position gives, and its
// corners in world space. A rectangle whose parent has no RectTransform lays out against the
// screen. Under a Canvas, world space is screen pixels with the origin at the bottom-left.
#include <array>

#include "engine/object/Transform.h"

namespace zef::engine::RectLayout {

// Width and height of the rectangle.
Vector2 Size(const RectTransform& rect);
// Keeps the anchors and changes sizeDelta so the rectangle gets that size.
void SetSize(RectTransform& rect, Vector2 size);
void SetWidth(RectTransform& rect, float width);
// The rectangle in its own local space, around the pivot.
Rect LocalRect(const RectTransform& rect);
// Moves the local position to where anchors, pivot and anchoredPosition put it inside the
// parent rectangle (z is kept). Nothing for a rectangle whose parent has none.
void ApplyAnchors(RectTransform& rect);
// Bottom-left, top-left, top-right, bottom-right, in world space.
std::array<Vector3, 4> WorldCorners(const RectTransform& rect);
// The point (world space, z ignored) lies inside the rectangle, edges included.
bool Contains(const RectTransform& rect, Vector2 worldPoint);
// The centre of the rectangle in world space.
Vector2 WorldCenter(const RectTransform& rect);

}  // namespace zef::engine::RectLayout
