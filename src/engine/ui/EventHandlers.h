/*
 * Declares one single-method abstract interface per UI event, so a dynamic_cast on a component
 * tells whether it wants that event. Pointer and drag events carry PointerEventData, a move
 * carries AxisEventData, and selection, update and submit carry plain BaseEventData. The data
 * classes are only forward declared here, so code that reads their members needs EventData.h.
 */
#pragma once
// The event interfaces: a component that implements one receives that event when the event
// system routes it to its object (ExecuteEvents.h).
namespace zef::engine {

class BaseEventData;
class PointerEventData;
class AxisEventData;

// Inherited virtually by each interface, so a component that implements several of them holds a
// single EventHandler and converts to it without ambiguity.
struct EventHandler {
    virtual ~EventHandler() = default;
};
struct IPointerEnterHandler : virtual EventHandler {
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
struct IPointerExitHandler : virtual EventHandler {
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
struct IPointerDownHandler : virtual EventHandler {
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler : virtual EventHandler {
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler : virtual EventHandler {
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// Sent on the press itself, before any movement, to the object found as the IDragHandler; a drag
// need not follow.
struct IInitializePotentialDragHandler : virtual EventHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler : virtual EventHandler {
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler : virtual EventHandler {
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler : virtual EventHandler {
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
struct ISelectHandler : virtual EventHandler {
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
struct IDeselectHandler : virtual EventHandler {
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};
struct IUpdateSelectedHandler : virtual EventHandler {
    virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};
struct IMoveHandler : virtual EventHandler {
    virtual void OnMove(AxisEventData& eventData) = 0;
};
struct ISubmitHandler : virtual EventHandler {
    virtual void OnSubmit(BaseEventData& eventData) = 0;
};

}  // namespace zef::engine
