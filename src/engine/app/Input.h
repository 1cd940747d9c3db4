#pragma once
// Keys. `InputState` is owned by the player, which feeds it pressed and released keys and
// turns a frame over before the frame's callbacks; `Input` is the static face the frame reads
// (nothing held when there is no current player).
#include <set>

namespace zef::engine {

// Key codes the host reacts to; other codes pass through as plain numbers.
struct KeyCode {
    static constexpr int Escape = 27;  // the back key
};

class InputState {
  public:
    // Pressing a key already held is ignored (no key repeat), so holding the back key gives
    // one key-down frame.
    void PressKey(int code);
    void ReleaseKey(int code);
    // Makes the presses and releases since the last frame this frame's key-down and key-up.
    void BeginFrame();

    bool IsHeld(int code) const { return mHeld.contains(code); }
    bool WentDown(int code) const { return mDownThisFrame.contains(code); }
    bool WentUp(int code) const { return mUpThisFrame.contains(code); }

  private:
    std::set<int> mHeld;
    std::set<int> mPressed;
    std::set<int> mReleased;
    std::set<int> mDownThisFrame;
    std::set<int> mUpThisFrame;
};

class Input {
  public:
    static bool GetKey(int code);
    // True only in the frame the key went down.
    static bool GetKeyDown(int code);
    static bool GetKeyUp(int code);
};

}  // namespace zef::engine
