#pragma once
// Keys and pointers. `InputState` is owned by the player, which feeds it pressed and released
// keys and turns a frame over before the frame's callbacks; `Input` is the static face the
// frame reads (nothing held when there is no current player). Pointer input (a window's mouse
// or touches, an input script) is queued here in screen pixels, origin at the bottom-left,
// and the event system takes the queue once per frame; the latest position and the buttons
// held stay readable, so a script can follow a drag.
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/object/Geometry.h"

namespace zef::engine {

// Key codes the host reacts to; other codes pass through as plain numbers.
struct KeyCode {
    static constexpr int Escape = 27;  // the back key
};

struct PointerInput {
    enum class Kind { Move, Down, Up };
    Kind kind = Kind::Move;
    Vector2 position;
    int button = 0;  // 0 primary, 1 secondary, 2 middle
};

class InputState {
  public:
    void PushPointer(PointerInput input);
    // The pointer input queued since the last call, oldest first.
    std::vector<PointerInput> TakePointerInput() { return std::exchange(mPointers, {}); }
    // Typed text (UTF-8; "\b" erases a character, "\n" ends a line), from a window's keyboard.
    void PushText(std::string_view text) { mText += text; }
    // The pointer input and text that arrived before this frame: the immediate-mode GUI's,
    // which sees all of it whatever the event system takes.
    const std::vector<PointerInput>& framePointerInput() const { return mFramePointers; }
    const std::string& frameText() const { return mFrameText; }

    // Pressing a key already held is ignored (no key repeat), so holding the back key gives
    // one key-down frame.
    void PressKey(int code);
    void ReleaseKey(int code);
    // Makes the presses and releases since the last frame this frame's key-down and key-up.
    void BeginFrame();

    bool IsHeld(int code) const { return mHeld.contains(code); }
    bool WentDown(int code) const { return mDownThisFrame.contains(code); }
    bool WentUp(int code) const { return mUpThisFrame.contains(code); }

    // Where the latest pointer input was, and whether a button is down after it.
    Vector2 pointerPosition() const { return mPointerPosition; }
    bool IsButtonHeld(int button) const { return mHeldButtons.contains(button); }

  private:
    std::set<int> mHeld;
    std::set<int> mPressed;
    std::set<int> mReleased;
    std::set<int> mDownThisFrame;
    std::set<int> mUpThisFrame;
    std::vector<PointerInput> mPointers;
    std::vector<PointerInput> mGuiPointers, mFramePointers;
    std::string mText, mFrameText;
    Vector2 mPointerPosition;
    std::set<int> mHeldButtons;
};

class Input {
  public:
    static bool GetKey(int code);
    // True only in the frame the key went down.
    static bool GetKeyDown(int code);
    static bool GetKeyUp(int code);
    // The pointer in screen pixels (origin at the bottom-left) and whether `button` (0
    // primary, 1 secondary, 2 middle) is held; (0, 0) and false when there is no player.
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
};

}  // namespace zef::engine
