/*
 * Keeps a value between 0 and 1 and draws it on the target bar. SetProgress and StepProgress both
 * store into currentValue and then call UpdatePregressUI, the one place that touches the bar.
 * ProgressTo merely records the animation, which Update then advances by the frame time.
 */
#include "ui/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"

namespace zef {

namespace {
// A value to show: NaN counts as 0, the rest is clamped to 0..1.
float ShownValue(float value) {
    // NaN is tested first because std::clamp would return it unchanged.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}
}  // namespace

engine::GameObject* ProgressBar::targetBar() const {
    auto bar = mTargetBar.lock();
    return bar != nullptr && bar->IsAlive() ? bar.get() : nullptr;
}

void ProgressBar::SetProgress(float value) {
    currentValue = ShownValue(value);
    UpdatePregressUI();
}

void ProgressBar::ProgressTo(float progress, float duration) {
    const float target = ShownValue(progress);
    startTime = 0;
    currentTime = 0;
    endTime = duration > 0 && duration <= 100 ? duration : 1;
    // Starts from the value now shown, so a call made during an animation goes on from there
    // without a jump.
    startValue = currentValue;
    targetValue = target;
    isPlaying = true;
}

void ProgressBar::StepProgress(float dt) {
    if (!isPlaying) return;
    currentTime += dt;
    float value = targetValue;
    // The end is tested before interpolating, so a long step cannot overshoot and the last value
    // is exactly the target.
    if (currentTime >= endTime) {
        isPlaying = false;
    } else {
        const float f = (currentTime - startTime) / (endTime - startTime);
        const float shape = easeType == Ease::SineInOut ? std::sin(2 * std::numbers::pi_v<float> * f) : f;
        value = startValue + (targetValue - startValue) * shape;
    }
    currentValue = value;
    UpdatePregressUI();
}

void ProgressBar::Update() {
    StepProgress(engine::Time::deltaTime());
}

void ProgressBar::UpdatePregressUI() {
    // Before Awake a value is stored but not drawn; Start draws it.
    if (!isReady || !(currentValue >= 0 && currentValue <= 1)) return;  // NaN is not drawn either
    engine::GameObject* bar = targetBar();
    if (bar == nullptr) return;
    if (derection == Derection::CIRCLE) {
        if (auto* image = bar->GetComponent<engine::Image>()) image->SetFillAmount(currentValue);
    } else if (engine::RectTransform* rect = bar->rectTransform()) {
        // With maxLangth 100, a value of 0.25 gives a width of 25.
        engine::RectLayout::SetWidth(*rect, currentValue * static_cast<float>(maxLangth));
    }
}

}  // namespace zef
