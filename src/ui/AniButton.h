#pragma once
// The game's buttons. AniButton plays a click sound through the scripts, lets at most one
// click through per frame across all AniButtons, and tracks the pointer itself to show its
// state. AniButton2 shows the press through animation triggers, lets one AniButton2 be held
// at a time (the lock), and clicks only after a press and release on it. ButtonSound gives
// the AniButton on its object a sound of its own when it starts.
#include <memory>
#include <string>

#include "engine/ui/Button.h"

namespace zef {

class AniButton : public engine::Button {
  public:
    static inline std::string DefaultSound;
    std::string SoundEffect;
    bool IsPointerDown = false;
    bool IsPointerUp = false;
    bool IsPointerInside = false;
    static inline bool IsClick = false;

    static void SetDefaultSound(std::string name) { DefaultSound = std::move(name); }
    // Runs "AudioManager:playEffect(NAME)" with this button's sound, else the default one;
    // nothing when both are empty or white space.
    void PlaySound();

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnSubmit(engine::BaseEventData& eventData) override;
    void OnMove(engine::AxisEventData&) override {}
    void OnSelect(engine::BaseEventData&) override {}
    void OnDeselect(engine::BaseEventData&) override {}
    void Update() override { IsClick = false; }

  protected:
    SelectionState ComputeSelectionState() const override;

  private:
    bool TracksPointer() const;
    void Evaluate();
};

class AniButton2 : public engine::Button {
  public:
    float DelayTime = 0;
    int mButtonState = 0;  // 0 idle, 2 pressed, 3 released after a press

    // The AniButton2 held down now, or null.
    static AniButton2* LockedButton();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnMove(engine::AxisEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    void DoStateTransition(SelectionState state, bool instant) override;

  private:
    void PlayScaleAni();
    void UnlockBtn(const char* ttype, bool only_unlock_self);

    static inline std::weak_ptr<engine::Object> s_lock_btn;
};

class ButtonSound : public engine::Behaviour {
  public:
    std::string SoundName;
    void Start() override;
};

}  // namespace zef
