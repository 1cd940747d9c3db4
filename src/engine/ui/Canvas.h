#pragma once
// The root of a screen: lays out every rectangle under it against the screen and keeps the
// draw list, the graphics in the hierarchy's depth-first order (a parent before its
// children, siblings in order; later ones draw over earlier ones). A root canvas covers the
// screen with its centre at the screen's centre, so world space under it is screen pixels
// with the origin at the bottom-left.
//
// Rebuild runs once a frame (the event system asks for it before it routes pointer input;
// a renderer asks before it draws) and caches each graphic's corners and the alpha of its
// canvas groups (CanvasGroup.h), so a raycast walks a flat list. The list holds graphics
// weakly: one destroyed since the rebuild is skipped.
#include <array>
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Geometry.h"

namespace zef::engine {

class GameObject;
class Graphic;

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
    // Lays out and collects now.
    void Rebuild();
    const std::vector<DrawItem>& drawList() const { return mDrawList; }

    // The topmost enabled raycast-target graphic under the screen point, or null.
    Graphic* Raycast(Vector2 screenPoint) const;

  private:
    // What the canvas groups of an object and its parents do to its graphics.
    struct GroupState {
        float alpha = 1;
        bool blocksRaycasts = true;
    };
    void Collect(GameObject& object, bool isRoot, GroupState groups);

    std::vector<DrawItem> mDrawList;
};

}  // namespace zef::engine
