#pragma once
// A push button: a selectable control that fires onClick when clicked with the primary
// pointer button, or when submitted, while active and interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace zef::engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

  protected:
    void Press();
};

}  // namespace zef::engine
