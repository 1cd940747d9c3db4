#pragma once
// A control the player can point at, press and select: it tracks the pointer and the
// selection, works out its selection state and shows it through its transition style:
// tinting its target graphic, swapping the target image's sprite, or setting a trigger of
// the Animator on its object. Subclasses may override any event handler and the state
// transition hook (DoStateTransition).
#include <memory>
#include <string>

#include "engine/assets/AssetKinds.h"
#include "engine/object/Component.h"
#include "engine/object/Vectors.h"
#include "engine/ui/EventHandlers.h"

namespace zef::engine {

class Graphic;

class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
  public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
    enum class NavigationMode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };

    struct ColorBlock {
        Color normalColor = Color::White();
        Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
        Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
        Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
        Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
        float colorMultiplier = 1;
        float fadeDuration = 0.1f;
    };
    struct SpriteState {
        std::shared_ptr<Sprite> highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
    };
    struct AnimationTriggers {
        std::string normalTrigger = "Normal";
        std::string highlightedTrigger = "Highlighted";
        std::string pressedTrigger = "Pressed";
        std::string selectedTrigger = "Selected";
        std::string disabledTrigger = "Disabled";
    };

    Transition transition = Transition::ColorTint;
    NavigationMode navigationMode = NavigationMode::Automatic;
    ColorBlock colors;
    SpriteState spriteState;
    AnimationTriggers animationTriggers;

    bool interactable() const { return mInteractable; }
    void SetInteractable(bool interactable);
    // The graphic the transition tints or swaps; the object's own graphic unless set.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    // Active in the scene and enabled.
    bool IsActive() const { return isActiveAndEnabled() && enabled(); }
    virtual bool IsInteractable() const { return mInteractable; }
    SelectionState currentSelectionState() const { return mState; }
    void Select();

    void OnEnable() override;
    void OnDisable() override;

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;

  protected:
    // The state the flags give: Disabled, Pressed, Selected, Highlighted or Normal.
    virtual SelectionState ComputeSelectionState() const;
    void EvaluateAndTransitionToSelectionState();
    // Shows `state`; `instant` skips a fade (this host applies every change at once).
    virtual void DoStateTransition(SelectionState state, bool instant);

    bool isPointerInside = false;
    bool isPointerDown = false;
    bool hasSelection = false;

  private:
    bool mInteractable = true;
    std::weak_ptr<Graphic> mTargetGraphic;
    bool mTargetGraphicSet = false;
    SelectionState mState = SelectionState::Normal;
};

}  // namespace zef::engine
