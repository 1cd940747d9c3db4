/*
 * Gives each handler interface an EventTriggerType and sends the overrides through one private
 * Execute, which walks the public list in order and invokes every callback whose eventID matches.
 * The callbacks for one event receive the same data object in turn, so one that calls Use() is
 * noticed by those after it.
 */
#pragma once
// A component that receives every event interface and calls the callbacks listed for that
// event type in `triggers`. Subclasses may override single handlers.
#include <vector>

#include "engine/object/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace zef::engine {

// The values are written out and skip 6 and 7, so adding an enumerator does not shift the others.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
};

// Routing looks at the interfaces implemented, not at the entries. An enabled EventTrigger with an
// empty list is still the nearest handler for its object and for children without one, so presses,
// clicks and drags stop here and do not reach handlers on its parents.
class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IUpdateSelectedHandler,
                     public IMoveHandler,
                     public ISubmitHandler {
  public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        // Takes the base type for every event; a callback that needs the pointer position has to
        // cast to PointerEventData.
        UIEvent<BaseEventData&> callback;
    };
    // Several entries may share an eventID. The size is read again on each step, so a matching
    // entry appended by a callback runs within the same event.
    std::vector<Entry> triggers;

    // An override in a subclass replaces the forwarding, so the entries for that event run only if
    // it calls this version.
    void OnPointerEnter(PointerEventData& eventData) override {
        Execute(EventTriggerType::PointerEnter, eventData);
    }
    void OnPointerExit(PointerEventData& eventData) override {
        Execute(EventTriggerType::PointerExit, eventData);
    }
    void OnPointerDown(PointerEventData& eventData) override {
        Execute(EventTriggerType::PointerDown, eventData);
    }
    void OnPointerUp(PointerEventData& eventData) override {
        Execute(EventTriggerType::PointerUp, eventData);
    }
    void OnPointerClick(PointerEventData& eventData) override {
        Execute(EventTriggerType::PointerClick, eventData);
    }
    void OnInitializePotentialDrag(PointerEventData& eventData) override {
        Execute(EventTriggerType::InitializePotentialDrag, eventData);
    }
    void OnBeginDrag(PointerEventData& eventData) override {
        Execute(EventTriggerType::BeginDrag, eventData);
    }
    void OnDrag(PointerEventData& eventData) override { Execute(EventTriggerType::Drag, eventData); }
    void OnEndDrag(PointerEventData& eventData) override { Execute(EventTriggerType::EndDrag, eventData); }
    void OnSelect(BaseEventData& eventData) override { Execute(EventTriggerType::Select, eventData); }
    void OnDeselect(BaseEventData& eventData) override { Execute(EventTriggerType::Deselect, eventData); }
    void OnUpdateSelected(BaseEventData& eventData) override {
        Execute(EventTriggerType::UpdateSelected, eventData);
    }
    void OnMove(AxisEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override { Execute(EventTriggerType::Submit, eventData); }

  private:
    void Execute(EventTriggerType type, BaseEventData& eventData);
};

}  // namespace zef::engine
