#pragma once
// Components that hand UI input and layout values to the scripts: EventTriggerListener calls
// script callbacks for pointer and selection events, TouchHandler forwards click, press and
// release to one handler object, UserCurve holds a named curve.
#include <memory>

#include "engine/anim/AnimationCurve.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventTrigger.h"
#include "lua/LuaRef.h"

namespace zef {

class EventTriggerListener : public engine::EventTrigger {
  public:
    using Callback = lua::LuaCallback<void()>;
    using DataCallback = lua::LuaCallback<void(engine::PointerEventData)>;

    Callback onClick;
    DataCallback onEventClick;
    Callback onDown, onEnter, onExit, onUp, onSelect, onUpdateSelect, onBeginDrag;

    // The listener on `o`, added when it has none.
    static EventTriggerListener* Add(engine::GameObject* o);

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData&) override { Call(onDown); }
    void OnPointerEnter(engine::PointerEventData&) override { Call(onEnter); }
    void OnPointerExit(engine::PointerEventData&) override { Call(onExit); }
    void OnPointerUp(engine::PointerEventData&) override { Call(onUp); }
    void OnSelect(engine::BaseEventData&) override { Call(onSelect); }
    void OnUpdateSelected(engine::BaseEventData&) override { Call(onUpdateSelect); }
    void OnBeginDrag(engine::PointerEventData&) override { Call(onBeginDrag); }

  private:
    static void Call(const Callback& callback);
};

class TouchHandler : public engine::Behaviour,
                     public engine::IPointerClickHandler,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
  public:
    struct ITouchHandler {
        virtual ~ITouchHandler() = default;
        virtual void OnPointerClick(engine::PointerEventData& eventData) = 0;
        virtual void OnPointerDown(engine::PointerEventData& eventData) = 0;
        virtual void OnPointerUp(engine::PointerEventData& eventData) = 0;
    };

    // An empty handler stops forwarding.
    void SetTouchHandler(std::shared_ptr<ITouchHandler> handler) { mTouchHandler = std::move(handler); }
    // A script table with the three functions, called as methods.
    void SetTouchHandler(const lua::LuaTable& handler);

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

  private:
    std::shared_ptr<ITouchHandler> mTouchHandler;
};

class UserCurve : public engine::Behaviour {
  public:
    std::string curveName = "curve";
    engine::AnimationCurve curve;
};

}  // namespace zef
