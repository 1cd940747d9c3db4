/*
 * Turns left clicks and submit events into onClick through Press, which ignores them while the
 * button is inactive or not interactable.
 */
#include "engine/ui/Button.h"

#include "engine/ui/EventData.h"

namespace zef::engine {

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    Press();
}

}  // namespace zef::engine
