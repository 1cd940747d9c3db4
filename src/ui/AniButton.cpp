/*
 * Turns pointer events into button states, sounds and clicks. AniButton keeps pointer flags, from
 * which ComputeSelectionState picks the look that Evaluate applies, and a static flag shared by
 * its instances limits clicks. AniButton2 works as a small state machine: a press takes the shared
 * lock and moves to 2, the release gives the lock back and moves to 3, and the click is accepted
 * in 3 and returns to 0. Its lifecycle methods also release the lock, so a press cannot outlive
 * its button.
 */
#include "ui/AniButton.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "ui/ScriptChunk.h"

namespace zef {
namespace {

using engine::PointerEventData;

bool IsBlank(const std::string& text) {
    // An empty string counts as blank, since all_of is true for an empty range. The unsigned char
    // parameter matters because isspace is undefined for negative values, which plain char can
    // hold for non-ASCII bytes.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

bool IsPrimary(const PointerEventData& eventData) {
    return eventData.button == PointerEventData::InputButton::Left;
}

}  // namespace

void AniButton::PlaySound() {
    const std::string& sound = IsBlank(SoundEffect) ? DefaultSound : SoundEffect;
    if (IsBlank(sound)) return;
    RunScriptChunk("AudioManager:playEffect(", sound, ")");
}

// The order decides when several flags are set: a button pressed with the pointer inside is
// Pressed, not Highlighted.
AniButton::SelectionState AniButton::ComputeSelectionState() const {
    if (!interactable()) return SelectionState::Disabled;
    if (IsPointerDown) return SelectionState::Pressed;
    if (IsPointerUp) return SelectionState::Selected;
    if (IsPointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

bool AniButton::TracksPointer() const {
    return transition == Transition::ColorTint || transition == Transition::SpriteSwap;
}

void AniButton::Evaluate() {
    if (IsActive() && IsInteractable()) DoStateTransition(ComputeSelectionState(), false);
}

void AniButton::OnPointerEnter(PointerEventData&) {
    if (!TracksPointer()) return;
    IsPointerInside = true;
    Evaluate();
}

void AniButton::OnPointerExit(PointerEventData&) {
    if (!TracksPointer()) return;
    IsPointerInside = false;
    Evaluate();
}

void AniButton::OnPointerDown(PointerEventData& eventData) {
    if (!IsPrimary(eventData)) return;
    engine::EventSystem* system = engine::EventSystem::current();
    if (IsInteractable() && navigationMode != NavigationMode::None && system != nullptr) {
        system->SetSelectedGameObject(gameObject());
    }
    IsPointerDown = true;
    Evaluate();
}

void AniButton::OnPointerUp(PointerEventData& eventData) {
    if (!IsPrimary(eventData)) return;
    IsPointerDown = false;
    // Set just for this one evaluation, which yields Selected because IsPointerDown is already
    // false. The next evaluation, such as on pointer exit, no longer sees it.
    IsPointerUp = true;
    Evaluate();
    IsPointerUp = false;
}

void AniButton::OnPointerClick(PointerEventData& eventData) {
    if (!IsPrimary(eventData) || IsClick) return;
    if (IsActive() && IsInteractable()) PlaySound();
    // Set before the base handler, so a click raised from inside a click handler is refused as
    // well. Update clears it.
    IsClick = true;
    Button::OnPointerClick(eventData);
}

void AniButton::OnSubmit(engine::BaseEventData& eventData) {
    if (IsActive() && IsInteractable()) PlaySound();
    Button::OnSubmit(eventData);
}

AniButton2* AniButton2::LockedButton() {
    // The weak pointer can still lock while the engine object is already destroyed, hence the
    // extra IsAlive test.
    std::shared_ptr<engine::Object> locked = s_lock_btn.lock();
    return locked != nullptr && locked->IsAlive() ? dynamic_cast<AniButton2*>(locked.get()) : nullptr;
}

void AniButton2::UnlockBtn(const char* ttype, bool only_unlock_self) {
    (void)ttype;
    AniButton2* holder = LockedButton();
    if (holder == nullptr) {
        s_lock_btn.reset();  // a destroyed holder gives the lock back too
        return;
    }
    // With only_unlock_self a button that is not the holder leaves the lock alone; without it the
    // lock is cleared whoever holds it.
    if (holder == this || !only_unlock_self) s_lock_btn.reset();
}

void AniButton2::OnPointerDown(PointerEventData& eventData) {
    if (LockedButton() != nullptr) return;
    // Taken before the interactable check, so pressing a disabled button also keeps other
    // AniButton2s from being pressed until its release.
    s_lock_btn = weak_from_this();
    if (IsActive() && IsInteractable()) {
        mButtonState = 2;
        PlayScaleAni();
        Button::OnPointerDown(eventData);
    }
}

void AniButton2::OnPointerUp(PointerEventData& eventData) {
    if (LockedButton() != this) return;
    UnlockBtn("OnPointerUp", true);
    // OnMove may have reset the state to 0 during the press. A scale still below 0.99, say 0.95,
    // then lets the release count, while a button at 1.0 stays in 0 and its click is dropped.
    if (mButtonState == 2 || transform().localScale().x < 0.99f) {
        mButtonState = 3;
        PlayScaleAni();
    }
    Button::OnPointerUp(eventData);
}

void AniButton2::OnMove(engine::AxisEventData& eventData) {
    if (mButtonState == 2) mButtonState = 0;
    Button::OnMove(eventData);
}

void AniButton2::OnPointerClick(PointerEventData& eventData) {
    if (mButtonState != 3) return;
    mButtonState = 0;
    Button::OnPointerClick(eventData);
}

void AniButton2::PlayScaleAni() {
    if (transition == Transition::None) return;
    engine::Animator* animator = gameObject()->GetComponent<engine::Animator>();
    if (animator == nullptr) return;
    if (mButtonState == 2) animator->SetTrigger("Pressed");
    if (mButtonState == 3) animator->SetTrigger("Selected");
}

void AniButton2::DoStateTransition(SelectionState state, bool instant) {
    // In Animation mode state changes stop here, leaving the triggers to PlayScaleAni.
    if (transition == Transition::Animation) return;
    Button::DoStateTransition(state, instant);
}

void AniButton2::Awake() {
    UnlockBtn("Awake", false);
    Button::Awake();
}

void AniButton2::OnEnable() {
    UnlockBtn("OnEnable", false);
    Button::OnEnable();
}

void AniButton2::OnDisable() {
    UnlockBtn("OnDisable", true);
    Button::OnDisable();
}

void AniButton2::OnDestroy() {
    UnlockBtn("OnDestroy", true);
    Button::OnDestroy();
}

void ButtonSound::Start() {
    // Copied once, so later changes to SoundName have no effect. A blank SoundName also replaces
    // the button's own sound, and PlaySound then uses DefaultSound.
    if (auto* button = gameObject()->GetComponent<AniButton>()) button->SoundEffect = SoundName;
}

}  // namespace zef
