#pragma once
// Records what a person does in a window, so that a replay (`zefhost run --input`) reaches the
// same end: every pointer event, press of the back key and screen resize with its frame, the
// time of every frame, and the screen and window the session started with. The window's input
// feeds it as it feeds the player; Script() is the recording in the input script form.
#include <string>

#include "engine/app/Input.h"
#include "engine/app/InputScript.h"
#include "engine/loop/Player.h"

namespace zef::engine {

class InputRecorder {
  public:
    explicit InputRecorder(Player& player);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Pointer input pushed to the player in the current frame.
    void Pointer(const PointerInput& input);
    // The back key went down in the current frame (scripts see it in the next).
    void BackKey();
    void Resize(int width, int height);
    void Paused(bool paused);

    const InputScript& Script() const { return mScript; }

  private:
    InputScriptEvent& Add(InputScriptEvent::Kind kind);

    Player& mPlayer;
    InputScript mScript;
    Player::FrameHookId mHook = 0;
};

}  // namespace zef::engine
