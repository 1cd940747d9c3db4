#pragma once
// The root of a screen: lays out every rectangle under it against the screen and keeps the
// draw list, the graphics in the hierarchy's depth-first order (a parent before its
// children, siblings in order; later ones draw over earlier ones). A root canvas covers the
// screen with its centre at the screen's centre, so world space under it is screen pixels
// with the origin at the bottom-left.
//
// Rebuild runs when asked (the event system asks before it routes pointer input; a renderer
// asks before it draws) and caches each graphic's corners and the alpha of its canvas groups
// (CanvasGroup.h), so a raycast walks a flat list. The list holds graphics weakly: one
// destroyed since the rebuild is skipped.
//
// Layout is redone only where something changed. The canvas keeps the elements it found and
// what each was laid out from (its rectangle, its transform, its graphic's raycast flag, its
// canvas group); while the world's hierarchy version stays the same (no object or component
// came, went, moved or was switched), Rebuild compares those and lays out again only the
// elements that changed and everything under them. Otherwise it walks the hierarchy anew.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Geometry.h"

namespace zef::engine {

class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;

class Canvas : public Behaviour {
  public:
    struct DrawItem {
        std::weak_ptr<Graphic> graphic;
        Graphic* raw = nullptr;          // for identity only; use `graphic` to reach it
        std::array<Vector2, 4> corners;  // bottom-left, top-left, top-right, bottom-right
        bool raycastTarget = false;      // false too under a group that lets raycasts through
        float groupAlpha = 1;            // what the canvas groups above multiply its alpha by
    };

    int sortingOrder = 0;

    void Awake() override;
    // Brings the layout and the draw list up to date with what changed since the last call.
    void Rebuild();
    const std::vector<DrawItem>& drawList() const { return mDrawList; }
    // How many elements the last Rebuild laid out: all of them after a change of the
    // hierarchy, else those that changed with everything under them (0 when nothing did).
    std::size_t laidOutCount() const { return mLaidOut; }

    // The topmost enabled raycast-target graphic under the screen point, or null.
    Graphic* Raycast(Vector2 screenPoint) const;

  private:
    // What the canvas groups of an object and its parents do to its graphics.
    struct GroupState {
        float alpha = 1;
        bool blocksRaycasts = true;
    };
    // What an element's place and its graphic's draw item are computed from.
    struct LayoutInputs {
        Vector3 localPosition;
        Quaternion localRotation;
        Vector3 localScale;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        bool raycastTarget = false;
        float groupAlpha = 1;
        bool groupBlocksRaycasts = true;
        bool groupIgnoresParents = false;
        friend bool operator==(const LayoutInputs&, const LayoutInputs&) = default;
    };
    // An active object under the canvas, in depth-first order. Its pointers are valid while
    // the hierarchy version is the one it was found in.
    struct Element {
        GameObject* object = nullptr;
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;     // enabled, on a rectangle
        CanvasGroup* group = nullptr;   // enabled
        int parent = -1;                // element index; -1 for the canvas itself
        int drawItem = -1;              // index into mDrawList, or -1
        GroupState groups;              // its parents' groups and its own
        LayoutInputs inputs;            // as last laid out
        bool laidOutNow = false;        // in the current Rebuild
    };

    void RebuildAll();
    void Collect(GameObject& object, int parent);
    void LayOutChanged();
    void LayOut(Element& element);
    static LayoutInputs InputsOf(const Element& element);

    std::vector<DrawItem> mDrawList;
    std::vector<Element> mElements;
    std::uint64_t mBuiltVersion = 0;
    bool mBuilt = false;
    std::size_t mLaidOut = 0;
};

}  // namespace zef::engine
