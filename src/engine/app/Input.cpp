/*
 * Collects keys, pointer input and text as they arrive and turns them over to a frame in one step.
 * Presses and releases wait in mPressed and mReleased until BeginFrame, while the held sets and
 * the pointer position change at once. The static calls read the current player's state.
 */
#include "engine/app/Input.h"

#include <utility>

#include "engine/loop/Player.h"

namespace zef::engine {

void InputState::PushPointer(PointerInput input) {
    mPointers.push_back(input);
    mGuiPointers.push_back(input);
    mPointerPosition = input.position;
    if (input.kind == PointerInput::Kind::Down) mHeldButtons.insert(input.button);
    if (input.kind == PointerInput::Kind::Up) mHeldButtons.erase(input.button);
}

void InputState::PressKey(int code) {
    if (mHeld.insert(code).second) mPressed.insert(code);
}

void InputState::ReleaseKey(int code) {
    if (mHeld.erase(code) > 0) mReleased.insert(code);
}

void InputState::BeginFrame() {
    // A key pressed and released between two calls ends up in both sets, so that frame reports it
    // down and up though not held.
    mDownThisFrame.swap(mPressed);
    mUpThisFrame.swap(mReleased);
    mPressed.clear();
    mReleased.clear();
    mFramePointers = std::exchange(mGuiPointers, {});
    mFrameText = std::exchange(mText, {});
}

bool Input::GetKey(int code) {
    const Player* player = Player::Current();
    return player && player->input().IsHeld(code);
}

bool Input::GetKeyDown(int code) {
    const Player* player = Player::Current();
    return player && player->input().WentDown(code);
}

bool Input::GetKeyUp(int code) {
    const Player* player = Player::Current();
    return player && player->input().WentUp(code);
}

Vector2 Input::mousePosition() {
    const Player* player = Player::Current();
    return player ? player->input().pointerPosition() : Vector2{};
}

bool Input::GetMouseButton(int button) {
    const Player* player = Player::Current();
    return player && player->input().IsButtonHeld(button);
}

}  // namespace zef::engine
