#pragma once
// What the event system hands to event handlers: the base data (the event system), pointer
// data (button, positions, the objects the pointer entered, pressed and drags) and move
// data (a navigation direction). Handlers may mark an event used.
#include <memory>

#include "engine/object/Geometry.h"

namespace zef::engine {

class EventSystem;
class GameObject;

class BaseEventData {
  public:
    explicit BaseEventData(EventSystem* eventSystem = nullptr) : mEventSystem(eventSystem) {}
    virtual ~BaseEventData() = default;

    EventSystem* eventSystem() const { return mEventSystem; }
    GameObject* selectedObject() const;
    bool used() const { return mUsed; }
    void Use() { mUsed = true; }
    void Reset() { mUsed = false; }

  private:
    EventSystem* mEventSystem;
    bool mUsed = false;
};

class PointerEventData : public BaseEventData {
  public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    using BaseEventData::BaseEventData;

    InputButton button = InputButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;

    // The objects are held weakly: any of them may be destroyed by a handler.
    GameObject* pointerEnter() const { return Live(mEnter); }
    GameObject* pointerPress() const { return Live(mPress); }
    GameObject* pointerDrag() const { return Live(mDrag); }
    // The object the last raycast hit.
    GameObject* pointerCurrentRaycast() const { return Live(mRaycast); }
    void SetPointerEnter(GameObject* object);
    void SetPointerPress(GameObject* object);
    void SetPointerDrag(GameObject* object);
    void SetPointerCurrentRaycast(GameObject* object);

  private:
    static GameObject* Live(const std::weak_ptr<GameObject>& object);

    std::weak_ptr<GameObject> mEnter, mPress, mDrag, mRaycast;
};

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

class AxisEventData : public BaseEventData {
  public:
    using BaseEventData::BaseEventData;
    MoveDirection moveDir = MoveDirection::None;
    Vector2 moveVector;
};

}  // namespace zef::engine
