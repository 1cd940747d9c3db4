#include "engine/app/Input.h"

#include "engine/loop/Player.h"

namespace zef::engine {

void InputState::PressKey(int code) {
    if (mHeld.insert(code).second) mPressed.insert(code);
}

void InputState::ReleaseKey(int code) {
    if (mHeld.erase(code) > 0) mReleased.insert(code);
}

void InputState::BeginFrame() {
    mDownThisFrame.swap(mPressed);
    mUpThisFrame.swap(mReleased);
    mPressed.clear();
    mReleased.clear();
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

}  // namespace zef::engine
