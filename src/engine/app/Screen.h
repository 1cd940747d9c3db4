#pragma once
// The screen. `ScreenState` is owned by the player (the command line or a test sets its size);
// `Screen` is the static face components and scripts use, on the current player (the
// defaults when there is none).
#include <optional>

#include "engine/object/Geometry.h"

namespace zef::engine {

class ScreenState {
  public:
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    bool fullScreen() const { return mFullScreen; }
    // The whole screen unless a safe area was set.
    Rect safeArea() const;

    // Throws std::invalid_argument for a width or height below 1.
    void SetSize(int width, int height);
    void SetFullScreen(bool fullScreen) { mFullScreen = fullScreen; }
    void SetSafeArea(std::optional<Rect> area) { mSafeArea = area; }

  private:
    int mWidth = 1080;
    int mHeight = 1920;
    bool mFullScreen = true;
    std::optional<Rect> mSafeArea;
};

class Screen {
  public:
    static int width();
    static int height();
    static bool fullScreen();
    static Rect safeArea();
    // On this host the window is the screen, so a new resolution is the new screen size.
    static void SetResolution(int width, int height, bool fullScreen);
};

}  // namespace zef::engine
