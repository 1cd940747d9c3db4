#pragma once
// The event system: the selected object, and the routing of pointer input to the objects
// under the pointer. One is current (the last enabled one); every frame it takes the pointer
// input the player queued (engine/app/Input.h), lays out the canvases, and for each input:
//   move: the raycast hit becomes the entered object; objects the pointer left get
//         PointerExit, those it entered PointerEnter (the hit and its parents, once each);
//         while pressed, a move past the drag threshold begins a drag (BeginDrag, then Drag
//         on every move);
//   down: PointerDown to the hit or its nearest handling parent; the selection is cleared
//         when the press lands outside it;
//   up:   PointerUp to the pressed object, then PointerClick when the pointer is still over
//         the pressed object's click handler, then EndDrag to a dragged one.
// Then it sends UpdateSelected to the selected object. Move and Submit (navigation keys)
// go to the selected object.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/app/Input.h"
#include "engine/object/Component.h"
#include "engine/ui/EventData.h"

namespace zef::engine {

class Canvas;

class EventSystem : public Behaviour {
  public:
    static constexpr float kDragThreshold = 10;

    // The current event system, or null.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const;
    // Sends Deselect to the old selection and Select to the new one; a call made from inside
    // a selection change is ignored.
    void SetSelectedGameObject(GameObject* selected);

    // The topmost raycast target under the screen point over every root canvas (the higher
    // sortingOrder first), or null. Uses the layout of the last rebuild.
    GameObject* RaycastTopmost(Vector2 screenPoint) const;
    // Brings the canvases' layout up to date (a frame with pointer input does it before
    // routing it).
    void RebuildCanvases();
    void ProcessPointer(const PointerInput& input);
    void Move(MoveDirection direction);
    void Submit();

    const PointerEventData& pointerData() const { return mPointer; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void HandleEnterExit(GameObject* newEnter);
    void PointerDown(GameObject* hit);
    void PointerUp(GameObject* hit);
    void PointerMove();

    std::weak_ptr<GameObject> mSelected;
    bool mSelecting = false;
    PointerEventData mPointer{this};
    bool mPressed = false;
    // Enabled root canvases in draw order, found again when the hierarchy version changes.
    std::vector<std::weak_ptr<Canvas>> mCanvases;
    std::uint64_t mCanvasesVersion = 0;
    bool mCanvasesFound = false;
    std::vector<std::weak_ptr<GameObject>> mHovered;
};

}  // namespace zef::engine
