#pragma once
// `zefhost run --window`: shows the frames in a desktop window and feeds the window's input to
// the player. At the start of each frame the window's events are taken: mouse buttons and
// motion become pointer input at the screen point under the mouse (screen pixels from the
// bottom-left, the window's scale undone), Escape is the back key, a resize is a screen size
// change, minimising and restoring pause and resume the player, and closing the window quits
// with 0. At the end of each frame the world is drawn by FrameRenderer (the code snapshots
// use) and shown, scaled to the window.
#include <memory>
#include <string>

#include "engine/app/InputRecorder.h"
#include "engine/loop/Player.h"
#include "engine/object/Vectors.h"
#include "window/FrameRenderer.h"
#include "window/ProblemPanel.h"

struct SDL_Window;

namespace zef::window {

class GameWindow {
  public:
    // `scale` 0 fits the screen size into the desktop (never enlarging it). Throws
    // std::runtime_error when no window can be opened (no display).
    GameWindow(engine::Player& player, float scale);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Shows `problem` over the picture from the next frame on, until it is given the empty text.
    void ShowProblem(std::string problem) { mProblem = std::move(problem); }
    // From now on, what the person does is also told to `recorder` (null: no longer).
    void SetRecorder(engine::InputRecorder* recorder) { mRecorder = recorder; }

  private:
    void TakeEvents();
    void Push(const engine::PointerInput& input);
    // Pauses or resumes the player (and records it) when that changes its state.
    void Paused(bool paused);
    void Present();
    void Resized(int windowWidth, int windowHeight);
    engine::Vector2 ToScreen(int windowX, int windowY) const;

    engine::Player& mPlayer;
    float mScale = 1;
    SDL_Window* mWindow = nullptr;
    std::unique_ptr<FrameRenderer> mRenderer;
    ProblemPanel mProblemPanel;
    std::string mProblem;
    engine::InputRecorder* mRecorder = nullptr;
    engine::Player::FrameHookId mStartHook = 0;
    engine::Player::FrameHookId mEndHook = 0;
};

}  // namespace zef::window
