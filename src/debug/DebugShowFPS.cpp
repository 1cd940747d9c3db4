/*
 * Measures and draws the frame rate. Start sets up the style and position once from the screen
 * size, Update smooths the frame time into deltaTime, and OnGUI turns that into the label. The
 * screen is read only in Start, so a later change of size does not move the label.
 */
#include "debug/DebugShowFPS.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/app/Screen.h"
#include "engine/loop/Time.h"

namespace zef {

using engine::Screen;

int DebugShowFPS::FontSizeFor(int screenWidth, int screenHeight) {
    return 40 * std::max(screenWidth / 640, screenHeight / 1136);
}

std::string DebugShowFPS::LabelFor(float smoothedDeltaTime) {
    const float rate = 1.0f / smoothedDeltaTime;
    // 2^31 and more (1 / 0 before the first frame time arrives) do not fit: show the largest int.
    constexpr float kIntLimit = 2147483648.0f;
    const int shown = rate < kIntLimit ? static_cast<int>(rate) : std::numeric_limits<int>::max();
    return "FPS " + std::to_string(shown);
}

void DebugShowFPS::Start() {
    const int width = Screen::width();
    const int height = Screen::height();
    labelStyle.alignment = engine::TextAnchor::UpperLeft;
    labelStyle.hasBackground = false;
    labelStyle.textColor = {1, 0.5f, 0, 1};
    labelStyle.fontSize = FontSizeFor(width, height);
    labelStyle.clipping = false;
    const engine::Rect safe = Screen::safeArea();
    // The safe area's y counts from the bottom: with a height of 2436, y 102 and safe height 2202,
    // the top inset is 132.
    const float topInset = static_cast<float>(height) - (safe.y + safe.height);
    m_Rect.x = 0.618f * static_cast<float>(width);
    m_Rect.y = 0.618f * topInset;
    m_Rect.width = 100 - m_Rect.x;
    m_Rect.height = 100 - m_Rect.y;
}

// With steady frames of 1/60 s the label starts near 600, then 315, and settles towards 60.
void DebugShowFPS::Update() { deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f; }

void DebugShowFPS::OnGUI() { engine::Gui::Label(m_Rect, LabelFor(deltaTime), &labelStyle); }

engine::Rect DebugNotchScreenUtils::GetSafeArea() {
    const float height = static_cast<float>(Screen::height()) * 0.92077464f;
    const float y = height * 0.017605634f;
    return {0, y, static_cast<float>(Screen::width()), height - y};
}

}  // namespace zef
