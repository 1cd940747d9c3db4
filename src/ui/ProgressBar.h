#pragma once
// Shows a value from 0 to 1 on another UI object, by the width of its rectangle (a bar
// growing left to right) or by the fill amount of its image (a filled or radial bar), and
// animates the value to a target over a time. The animation overwrites the value on every
// step until its time is over, when it lands on the target.
#include <memory>

#include "engine/object/Component.h"

namespace zef {

enum class Derection { LEFT_TO_RIGHT = 0, CIRCLE = 1 };
enum class Ease { Linear = 0, SineInOut = 1 };

class ProgressBar : public engine::Behaviour {
  public:
    Derection derection = Derection::LEFT_TO_RIGHT;
    int maxLangth = 100;
    Ease easeType = Ease::Linear;
    float currentValue = 0.5f;
    float startValue = 0;
    float targetValue = 0;
    float startTime = 0;
    float endTime = 0;
    float currentTime = 0;
    bool isPlaying = false;
    bool isReady = false;

    engine::GameObject* targetBar() const;
    void SetTargetBar(engine::GameObject* bar) { mTargetBar = WeakOf(bar); }

    float progress() const { return currentValue; }
    // Clamped to 0..1 (NaN counts as 0); a running animation goes on.
    void SetProgress(float value);
    // A duration above 0 and at most 100 seconds is used as it is; any other means 1 second.
    void ProgressTo(float progress, float duration);
    // One animation step of `dt` seconds (the frame runs it with deltaTime).
    void StepProgress(float dt);

    void Awake() override { isReady = true; }
    void Start() override { UpdatePregressUI(); }
    void Update() override;
    void OnGUI() override { UpdatePregressUI(); }

  private:
    void UpdatePregressUI();

    std::weak_ptr<engine::GameObject> mTargetBar;
};

}  // namespace zef
