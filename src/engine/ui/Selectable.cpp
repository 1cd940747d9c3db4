/*
 * Event handlers record the pointer and selection in three flags, then call
 * EvaluateAndTransitionToSelectionState, which derives one state from them and hands it to
 * DoStateTransition to show. The flags are kept apart from the state, so when a press ends the
 * control falls back to whatever still holds, such as Selected or Highlighted. Selection itself is
 * owned by the EventSystem: this code asks it for a change, and hasSelection follows only from
 * OnSelect and OnDeselect.
 */
#include "engine/ui/Selectable.h"

#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace zef::engine {
namespace {

// Alpha is multiplied along with the colour channels, and nothing is clamped here.
Color Scaled(Color color, float multiplier) {
    return {color.r * multiplier, color.g * multiplier, color.b * multiplier, color.a * multiplier};
}

}  // namespace

void Selectable::SetInteractable(bool interactable) {
    if (mInteractable == interactable) return;
    mInteractable = interactable;
    if (!interactable) {
        // mInteractable is already false at this point, so an evaluation made while the selection
        // is being cleared does not bring back an enabled look.
        EventSystem* system = EventSystem::current();
        if (system != nullptr && system->currentSelectedGameObject() == gameObject())
            system->SetSelectedGameObject(nullptr);
    }
    EvaluateAndTransitionToSelectionState();
}

Graphic* Selectable::targetGraphic() const {
    // Until a target is set, the object's own graphic is looked up on each call. After
    // SetTargetGraphic(nullptr) the flag is set and the weak pointer empty, so the result is null,
    // with no fallback to the own graphic.
    if (!mTargetGraphicSet) return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
    std::shared_ptr<Graphic> graphic = mTargetGraphic.lock();
    // The raw pointer does not keep the graphic alive, so use it at once and do not store it.
    return graphic != nullptr && graphic->IsAlive() ? graphic.get() : nullptr;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    mTargetGraphic = WeakOf(graphic);
    mTargetGraphicSet = true;
}

void Selectable::Select() {
    EventSystem* system = EventSystem::current();
    if (system != nullptr) system->SetSelectedGameObject(gameObject());
}

void Selectable::OnEnable() {
    mState = SelectionState::Normal;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDisable() {
    // Cleared so that a control disabled while pressed or hovered does not come back in that state
    // when enabled again.
    isPointerInside = isPointerDown = hasSelection = false;
    mState = SelectionState::Normal;
    DoStateTransition(SelectionState::Normal, true);
}

// The order of the tests is the priority: a control both selected and hovered is Selected, and
// while held down it is Pressed. Not being interactable outranks all the flags.
Selectable::SelectionState Selectable::ComputeSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown) return SelectionState::Pressed;
    if (hasSelection) return SelectionState::Selected;
    if (isPointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// A control that is not interactable goes on to show Disabled: stopping here left it looking
// as it did before.
void Selectable::EvaluateAndTransitionToSelectionState() {
    // An inactive control keeps its old state; the handlers have still updated their flags by
    // then.
    if (!IsActive()) return;
    mState = ComputeSelectionState();
    DoStateTransition(mState, false);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    (void)instant;
    // Recorded before the activity check, so currentSelectionState() is right even when nothing is
    // drawn.
    mState = state;
    if (!isActiveAndEnabled()) return;
    switch (transition) {
        case Transition::None:
            break;
        case Transition::ColorTint: {
            // This array, like the two below, is indexed by the state's number and must keep the
            // order of SelectionState: Pressed = 2 picks pressedColor.
            const Color tints[] = {colors.normalColor, colors.highlightedColor, colors.pressedColor,
                                   colors.selectedColor, colors.disabledColor};
            if (Graphic* graphic = targetGraphic())
                graphic->color = Scaled(tints[static_cast<int>(state)], colors.colorMultiplier);
            break;
        }
        case Transition::SpriteSwap: {
            // Normal has a null entry, which clears overrideSprite so that the image's
            // activeSprite() returns to its own sprite. A state without a sprite set does the
            // same.
            const std::shared_ptr<Sprite> sprites[] = {nullptr, spriteState.highlightedSprite,
                                                       spriteState.pressedSprite, spriteState.selectedSprite,
                                                       spriteState.disabledSprite};
            if (auto* image = dynamic_cast<Image*>(targetGraphic()))
                image->overrideSprite = sprites[static_cast<int>(state)];
            break;
        }
        case Transition::Animation: {
            const std::string* triggers[] = {
                &animationTriggers.normalTrigger, &animationTriggers.highlightedTrigger,
                &animationTriggers.pressedTrigger, &animationTriggers.selectedTrigger,
                &animationTriggers.disabledTrigger};
            Animator* animator = gameObject()->GetComponent<Animator>();
            if (animator != nullptr && animator->isActiveAndEnabled() && animator->enabled()) {
                // All triggers are reset first, so one left pending by an earlier state cannot
                // fire beside the new one.
                for (const std::string* trigger : triggers) animator->ResetTrigger(*trigger);
                animator->SetTrigger(*triggers[static_cast<int>(state)]);
            }
            break;
        }
    }
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    EventSystem* system = EventSystem::current();
    if (IsInteractable() && navigationMode != NavigationMode::None && system != nullptr) {
        system->SetSelectedGameObject(gameObject());
    }
    // Set even when the control is not interactable; if it becomes interactable while the button
    // is held, it shows Pressed.
    isPointerDown = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    isPointerDown = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnMove(AxisEventData&) {}

}  // namespace zef::engine
