/*
 * Flattens the objects under a canvas into a list of elements, parents before children, and a draw
 * list of their enabled graphics with world corners and group state. Rebuild collects both lists
 * afresh when the hierarchy version changes or the canvas is nested, and otherwise lays out only
 * elements whose inputs changed. Raycast reads the draw list, so it sees the geometry of the
 * latest Rebuild.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/app/Screen.h"
#include "engine/loop/FrameProfile.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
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
    // Inside, the point lies on the same side of all four edges, whichever way the corners wind. A
    // cross product of 0, on an edge's line, sets neither flag, which is how edges count as
    // inside.
    return !(anyPositive && anyNegative);
}

}  // namespace

void Canvas::Awake() {
    if (gameObject()->rectTransform() == nullptr) gameObject()->AddRectTransform();
}

void Canvas::Rebuild() {
    const FrameProfile::Scope profiled(FramePhase::Layout);
    RectTransform* root = gameObject()->rectTransform();
    if (root == nullptr) root = &gameObject()->AddRectTransform();
    const bool isRootCanvas = gameObject()->parent() == nullptr;
    if (isRootCanvas) {
        const float width = static_cast<float>(Screen::width());
        const float height = static_cast<float>(Screen::height());
        root->anchorMin = root->anchorMax = root->pivot = {0.5f, 0.5f};
        root->sizeDelta = {width, height};
        // Half the size puts the centred rectangle's lower left corner at the origin: a 1920 by
        // 1080 screen gives (960, 540).
        root->SetLocalPosition({width * 0.5f, height * 0.5f, 0});
    }
    // A nested canvas also moves with objects above it, which it does not watch.
    const bool sameHierarchy = mBuilt && mBuiltVersion == gameObject()->world().hierarchyVersion();
    if (sameHierarchy && isRootCanvas) {
        LayOutChanged();
    } else {
        RebuildAll();
    }
}

// Elements hold raw pointers, so they are reused only while the hierarchy version stays the one
// recorded here.
void Canvas::RebuildAll() {
    mDrawList.clear();
    mElements.clear();
    Collect(*gameObject(), -1);
    mLaidOut = mElements.size();
    mBuiltVersion = gameObject()->world().hierarchyVersion();
    mBuilt = true;
}

// Walks depth first, adding an object before its children, so the draw list runs from back to
// front and a parent's index is always lower than its children's. An inactive object leaves out
// its whole subtree.
void Canvas::Collect(GameObject& object, int parent) {
    if (!object.IsAlive() || !object.activeInHierarchy()) return;
    Element element;
    element.object = &object;
    element.rect = object.rectTransform();
    element.parent = parent;
    if (auto* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->enabled()) element.group = group;
    if (element.rect != nullptr) {
        if (auto* graphic = object.GetComponent<Graphic>(); graphic != nullptr && graphic->enabled()) {
            element.graphic = graphic;
            element.drawItem = static_cast<int>(mDrawList.size());
            mDrawList.push_back({WeakOf(graphic), graphic, {}, false, 1});
        }
    }
    mElements.push_back(element);
    // Children get an index, not a reference, because their own push_back calls may reallocate
    // mElements.
    const int index = static_cast<int>(mElements.size()) - 1;
    // Must come before the children are collected, as they start from this element's group state.
    LayOut(mElements.back());
    for (const auto& child : object.children()) Collect(*child, index);
}

// One pass is enough because parents come first: laidOutNow of the parent is already this frame's
// value, and a change spreads down the whole subtree.
void Canvas::LayOutChanged() {
    mLaidOut = 0;
    for (Element& element : mElements) {
        const bool parentMoved = element.parent >= 0 && mElements[static_cast<std::size_t>(element.parent)].laidOutNow;
        element.laidOutNow = parentMoved || InputsOf(element) != element.inputs;
        if (!element.laidOutNow) continue;
        LayOut(element);
        ++mLaidOut;
    }
}

void Canvas::LayOut(Element& element) {
    const bool isRoot = element.parent < 0;
    GroupState groups = isRoot ? GroupState{} : mElements[static_cast<std::size_t>(element.parent)].groups;
    if (const CanvasGroup* group = element.group) {
        const float alpha = std::clamp(group->alpha, 0.0f, 1.0f);
        // Alphas multiply down the tree: 0.5 inside a parent at 0.8 gives 0.4. A group that
        // ignores its parents starts afresh with its own values, and one blocking group off turns
        // raycasts off for those below it.
        groups = group->ignoreParentGroups
                     ? GroupState{alpha, group->blocksRaycasts}
                     : GroupState{groups.alpha * alpha, groups.blocksRaycasts && group->blocksRaycasts};
    }
    element.groups = groups;
    if (element.rect != nullptr && !isRoot) RectLayout::ApplyAnchors(*element.rect);
    // Taken after the anchors are applied, so that whatever they write to the transform is not
    // seen as a change on the next frame.
    element.inputs = InputsOf(element);
    if (element.drawItem < 0) return;
    DrawItem& item = mDrawList[static_cast<std::size_t>(element.drawItem)];
    const auto corners = RectLayout::WorldCorners(*element.rect);
    for (std::size_t i = 0; i < 4; ++i) item.corners[i] = {corners[i].x, corners[i].y};
    item.raycastTarget = element.graphic->raycastTarget && groups.blocksRaycasts;
    item.groupAlpha = groups.alpha;
}

// Gathers what LayOut depends on. A new property read there must be added here too, or changing it
// will not trigger a new layout while the hierarchy stays the same.
Canvas::LayoutInputs Canvas::InputsOf(const Element& element) {
    const Transform& transform = element.object->transform();
    LayoutInputs inputs;
    inputs.localPosition = transform.localPosition();
    inputs.localRotation = transform.localRotation();
    inputs.localScale = transform.localScale();
    if (const RectTransform* rect = element.rect) {
        inputs.anchorMin = rect->anchorMin;
        inputs.anchorMax = rect->anchorMax;
        inputs.pivot = rect->pivot;
        inputs.anchoredPosition = rect->anchoredPosition;
        inputs.sizeDelta = rect->sizeDelta;
    }
    if (element.graphic != nullptr) inputs.raycastTarget = element.graphic->raycastTarget;
    if (const CanvasGroup* group = element.group) {
        inputs.groupAlpha = group->alpha;
        inputs.groupBlocksRaycasts = group->blocksRaycasts;
        inputs.groupIgnoresParents = group->ignoreParentGroups;
    }
    return inputs;
}

Graphic* Canvas::Raycast(Vector2 screenPoint) const {
    // Backwards, since the item drawn last lies on top and should be hit first.
    for (auto it = mDrawList.rbegin(); it != mDrawList.rend(); ++it) {
        if (!it->raycastTarget || !InsideQuad(it->corners, screenPoint)) continue;
        std::shared_ptr<Graphic> graphic = it->graphic.lock();
        // The graphic may have been destroyed, disabled or changed since the latest Rebuild, so
        // its present state is checked again, and a miss lets the search go on to items beneath.
        if (graphic == nullptr || !graphic->isActiveAndEnabled() || !graphic->raycastTarget) continue;
        return graphic.get();
    }
    return nullptr;
}

}  // namespace zef::engine
