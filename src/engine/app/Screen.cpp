/*
 * Holds the screen's size, full-screen flag and safe area, and answers the static calls from the
 * current player's state. Without a player, reads fall back to one constant default, 1080 by 1920
 * in full screen, and SetResolution does nothing.
 */
#include "engine/app/Screen.h"

#include <stdexcept>
#include <string>

#include "engine/loop/Player.h"

namespace zef::engine {

Rect ScreenState::safeArea() const {
    // A safe area once set stays as it is when the size changes; without one the answer follows
    // the size.
    return mSafeArea.value_or(Rect{0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight)});
}

void ScreenState::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        throw std::invalid_argument("bad screen size " + std::to_string(width) + "x" +
                                    std::to_string(height));
    }
    mWidth = width;
    mHeight = height;
}

namespace {
const ScreenState kDefaultScreen;

const ScreenState& CurrentScreen() {
    const Player* player = Player::Current();
    return player ? player->screen() : kDefaultScreen;
}
}  // namespace

int Screen::width() {
    return CurrentScreen().width();
}
int Screen::height() {
    return CurrentScreen().height();
}
bool Screen::fullScreen() {
    return CurrentScreen().fullScreen();
}
Rect Screen::safeArea() {
    return CurrentScreen().safeArea();
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    Player* player = Player::Current();
    if (player == nullptr) return;
    player->screen().SetSize(width, height);
    player->screen().SetFullScreen(fullScreen);
}

}  // namespace zef::engine
