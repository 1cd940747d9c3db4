#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/app/Screen.h"
#include "engine/loop/FrameProfile.h"
#include "engine/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"

namespace zef::engine {
namespace {

// Inside the convex quad, edges included (works for rotated rectangles too).
bool InsideQuad(const std::array<Vector2, 4>& quad, Vector2 point) {
    // A rectangle of no area catches nothing (every cross product would be 0).
    const float area =
        (quad[2].x - quad[0].x) * (quad[3].y - quad[1].y) - (quad[2].y - quad[0].y) * (quad[3].x - quad[1].x);
    if (area == 0) return false;
    bool anyPositive = false;
    bool anyNegative = false;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector2 a = quad[i];
        const Vector2 b = quad[(i + 1) % 4];
        const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        anyPositive = anyPositive || cross > 0;
        anyNegative = anyNegative || cross < 0;
    }
    return !(anyPositive && anyNegative);
}

}  // namespace

void Canvas::Awake() {
    if (gameObject()->rectTransform() == nullptr) gameObject()->AddRectTransform();
}

void Canvas::Rebuild() {
    const FrameProfile::Scope profiled(FramePhase::Layout);
    mDrawList.clear();
    RectTransform* root = gameObject()->rectTransform();
    if (root == nullptr) root = &gameObject()->AddRectTransform();
    if (gameObject()->parent() == nullptr) {
        const float width = static_cast<float>(Screen::width());
        const float height = static_cast<float>(Screen::height());
        root->anchorMin = root->anchorMax = root->pivot = {0.5f, 0.5f};
        root->sizeDelta = {width, height};
        root->SetLocalPosition({width * 0.5f, height * 0.5f, 0});
    }
    Collect(*gameObject(), true, {});
}

void Canvas::Collect(GameObject& object, bool isRoot, GroupState groups) {
    if (!object.IsAlive() || !object.activeInHierarchy()) return;
    if (auto* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->enabled()) {
        const float alpha = std::clamp(group->alpha, 0.0f, 1.0f);
        groups = group->ignoreParentGroups
                     ? GroupState{alpha, group->blocksRaycasts}
                     : GroupState{groups.alpha * alpha, groups.blocksRaycasts && group->blocksRaycasts};
    }
    RectTransform* rect = object.rectTransform();
    if (rect != nullptr && !isRoot) RectLayout::ApplyAnchors(*rect);
    if (rect != nullptr) {
        if (Graphic* graphic = object.GetComponent<Graphic>(); graphic != nullptr && graphic->enabled()) {
            const auto corners = RectLayout::WorldCorners(*rect);
            DrawItem item{WeakOf(graphic), graphic, {}, graphic->raycastTarget && groups.blocksRaycasts,
                          groups.alpha};
            for (std::size_t i = 0; i < 4; ++i) item.corners[i] = {corners[i].x, corners[i].y};
            mDrawList.push_back(std::move(item));
        }
    }
    for (const auto& child : object.children()) Collect(*child, false, groups);
}

Graphic* Canvas::Raycast(Vector2 screenPoint) const {
    for (auto it = mDrawList.rbegin(); it != mDrawList.rend(); ++it) {
        if (!it->raycastTarget || !InsideQuad(it->corners, screenPoint)) continue;
        std::shared_ptr<Graphic> graphic = it->graphic.lock();
        if (graphic == nullptr || !graphic->isActiveAndEnabled() || !graphic->raycastTarget) continue;
        return graphic.get();
    }
    return nullptr;
}

}  // namespace zef::engine
