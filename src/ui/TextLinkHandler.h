#pragma once
// Opens the address of the link the player taps in the rich-text label of its object: only
// http, https and mailto addresses; any other (javascript:, file:, none) is refused with a
// warning naming its scheme.
#include "engine/object/Component.h"
#include "engine/ui/EventHandlers.h"

namespace zef {

class TextLinkHandler : public engine::Behaviour, public engine::IPointerClickHandler {
  public:
    // Throws std::runtime_error when there is no "UICamera" object with a camera.
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace zef
