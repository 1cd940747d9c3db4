/*
 * Sizes are resolved by recursion up the object tree: a rectangle's own rect() is evaluated
 * against its parent's size, and the walk ends at the screen. Nothing is cached here, so each call
 * reads the current anchors and screen size. ApplyAnchors turns the same arithmetic into a local
 * position, while the world-space functions carry local corners through the transform and so
 * depend on positions already applied.
 */
#include "engine/ui/RectLayout.h"

#include "engine/app/Screen.h"
#include "engine/object/GameObject.h"

namespace zef::engine::RectLayout {
namespace {

const RectTransform* ParentRect(const RectTransform& rect) {
    const GameObject* parent = rect.gameObject().parent();
    return parent ? parent->rectTransform() : nullptr;
}

// Calls Size, which calls back here for the parent, so the cost grows with nesting depth.
Vector2 ParentSize(const RectTransform& rect) {
    if (const RectTransform* parent = ParentRect(rect)) return Size(*parent);
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace

Vector2 Size(const RectTransform& rect) {
    const Rect local = rect.rect(ParentSize(rect));
    return {local.width, local.height};
}

void SetSize(RectTransform& rect, Vector2 size) {
    const Vector2 parent = ParentSize(rect);
    // The anchors already span part of the parent and sizeDelta holds the rest: with anchors 0 to
    // 1, a parent 800 wide and a wanted width of 300, it becomes 300 - 800 = -500.
    rect.sizeDelta = {size.x - (rect.anchorMax.x - rect.anchorMin.x) * parent.x,
                      size.y - (rect.anchorMax.y - rect.anchorMin.y) * parent.y};
}

void SetWidth(RectTransform& rect, float width) {
    SetSize(rect, {width, Size(rect).y});
}

Rect LocalRect(const RectTransform& rect) {
    return rect.rect(ParentSize(rect));
}

void ApplyAnchors(RectTransform& rect) {
    const RectTransform* parent = ParentRect(rect);
    if (parent == nullptr) return;
    const Rect area = LocalRect(*parent);
    // The anchor reference point: where the pivot would sit with a zero anchored position.
    const float ax = rect.anchorMin.x + (rect.anchorMax.x - rect.anchorMin.x) * rect.pivot.x;
    const float ay = rect.anchorMin.y + (rect.anchorMax.y - rect.anchorMin.y) * rect.pivot.y;
    const Vector3 old = rect.localPosition();
    // With area.x = -400, width 800, ax = 0.5 and an anchored x of 10, the local x is -400 + 400 +
    // 10 = 10.
    rect.SetLocalPosition({area.x + area.width * ax + rect.anchoredPosition.x,
                           area.y + area.height * ay + rect.anchoredPosition.y, old.z});
}

std::array<Vector3, 4> WorldCorners(const RectTransform& rect) {
    const Rect r = LocalRect(rect);
    return {rect.TransformPoint({r.x, r.y, 0}), rect.TransformPoint({r.x, r.y + r.height, 0}),
            rect.TransformPoint({r.x + r.width, r.y + r.height, 0}),
            rect.TransformPoint({r.x + r.width, r.y, 0})};
}

bool Contains(const RectTransform& rect, Vector2 worldPoint) {
    const Vector3 local = rect.InverseTransformPoint({worldPoint.x, worldPoint.y, rect.position().z});
    const Rect r = LocalRect(rect);
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

Vector2 WorldCenter(const RectTransform& rect) {
    const auto corners = WorldCorners(rect);
    // Opposite corners are averaged, which gives the middle even when the rectangle is rotated.
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

}  // namespace zef::engine::RectLayout
