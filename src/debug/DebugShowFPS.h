#pragma once
// Debug overlays: a frame-rate label in the upper left of the screen, and the notch
// simulation, which is switched off. Main adds both in debug builds.
#include "engine/gui/Gui.h"
#include "engine/object/Component.h"
#include "engine/object/Geometry.h"

namespace zef {

// Draws "FPS n" from a smoothed frame time: each frame the time moves a tenth of the way to
// the real one, from 0, so the first labels show a rate far above the real one.
class DebugShowFPS : public engine::Behaviour {
  public:
    float deltaTime = 0;
    engine::GuiStyle labelStyle;
    engine::Rect m_Rect;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // 40 for every whole 640 × 1136 that fits the screen in its larger direction; 0 (the
    // default size) on a screen smaller in both.
    static int FontSizeFor(int screenWidth, int screenHeight);
    // "FPS n", n the whole part of 1 / smoothedDeltaTime.
    static std::string LabelFor(float smoothedDeltaTime);
};

// A notch simulation that stays off: it adds nothing to the screen and does nothing.
class DebugNotchScreen : public engine::Behaviour {};

// The notch simulation's fixed answers.
class DebugNotchScreenUtils {
  public:
    // Always 0 (off); writes are ignored.
    static int SimulateNotchScreenStyle() { return 0; }
    static void SetSimulateNotchScreenStyle(int) {}
    static engine::Vector2 GetTopNotchSize() { return {300, 70}; }
    static engine::Vector2 GetHomeBarSize() { return {200, 20}; }
    // The safe area of a 1136-pixel-high notched screen, scaled to the current screen.
    static engine::Rect GetSafeArea();
};

}  // namespace zef
