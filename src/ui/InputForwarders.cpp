/*
 * Forwards pointer events to callbacks or to one handler object, either of which may live in Lua.
 * A script table is wrapped in LuaTouchHandler, so TouchHandler treats it like a native handler.
 * Each call works on a local copy of the callback or handler, because the code it runs may replace
 * the one stored.
 */
#include "ui/InputForwarders.h"

#include "engine/object/GameObject.h"

namespace zef {
namespace {

// The script side of a touch handler: a table whose functions take the table first.
class LuaTouchHandler : public TouchHandler::ITouchHandler {
  public:
    explicit LuaTouchHandler(lua::LuaInterface table) : mTable(std::move(table)) {}
    void OnPointerClick(engine::PointerEventData& eventData) override {
        mTable.Call("OnPointerClick", eventData);
    }
    void OnPointerDown(engine::PointerEventData& eventData) override {
        mTable.Call("OnPointerDown", eventData);
    }
    void OnPointerUp(engine::PointerEventData& eventData) override { mTable.Call("OnPointerUp", eventData); }

  private:
    lua::LuaInterface mTable;
};

}  // namespace

EventTriggerListener* EventTriggerListener::Add(engine::GameObject* o) {
    if (o == nullptr) return nullptr;
    // An existing listener is reused, so callbacks already set on it stay in place.
    if (auto* listener = o->GetComponent<EventTriggerListener>()) return listener;
    return o->AddComponent<EventTriggerListener>();
}

void EventTriggerListener::Call(const Callback& callback) {
    const Callback copy = callback;  // the callback may replace itself
    if (copy) copy();
}

void EventTriggerListener::OnPointerClick(engine::PointerEventData& eventData) {
    Call(onClick);
    // Read after onClick has run, so a data callback that onClick has just set gets this same
    // click.
    const DataCallback withData = onEventClick;
    if (withData) withData(eventData);
}

void TouchHandler::SetTouchHandler(const lua::LuaTable& handler) {
    // A table that is no longer alive stops forwarding, like an empty native handler.
    if (!handler.IsAlive()) {
        mTouchHandler.reset();
        return;
    }
    mTouchHandler = std::make_shared<LuaTouchHandler>(lua::LuaInterface(handler));
}

void TouchHandler::OnPointerClick(engine::PointerEventData& eventData) {
    // The local shared pointer keeps the handler alive until the call returns, even if the call
    // sets another one.
    if (auto handler = mTouchHandler) handler->OnPointerClick(eventData);
}

void TouchHandler::OnPointerDown(engine::PointerEventData& eventData) {
    if (auto handler = mTouchHandler) handler->OnPointerDown(eventData);
}

void TouchHandler::OnPointerUp(engine::PointerEventData& eventData) {
    if (auto handler = mTouchHandler) handler->OnPointerUp(eventData);
}

}  // namespace zef
