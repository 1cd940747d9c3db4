/*
 * Ties an SDL window to the player through two hooks: the start hook drains SDL's event queue into
 * the player, and the end hook draws the world and copies the picture to the window. Pointer
 * input, pause changes, size changes and the Escape press also go to the recorder while one is
 * set. mScale is settled in the constructor and converts between window and screen pixels from
 * then on, so a resize changes the player's screen size and not the zoom. Once the window is lost,
 * both hooks return before using it.
 */
#include "window/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/Clipboard.h"
#include "engine/app/Input.h"
#include "window/WindowLoss.h"

namespace zef::window {
namespace {

using engine::PointerInput;

// Leaves some of the desktop for its panels and the window's frame.
constexpr float kDesktopShare = 0.9f;

// The tighter of the two directions decides. A 1080x1920 screen on a usable desktop of 1920x1080
// gives min(1.78, 0.5625) * 0.9 = 0.50625, hence a window of 547x972. When the desktop's bounds
// cannot be had, the scale is 1.
float FitScale(int width, int height) {
    SDL_Rect desktop{};
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0) return 1;
    const float fit = std::min(static_cast<float>(desktop.w) / static_cast<float>(width),
                               static_cast<float>(desktop.h) / static_cast<float>(height)) * kDesktopShare;
    return std::min(1.0f, fit);
}

bool IsInvisibleDriver(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// A variable that is set but empty counts as not set.
bool HasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool AskedForVideoDriver() { return HasEnvironment("SDL_VIDEODRIVER"); }

// SDL numbers the buttons left, middle, right; the player's input has right as 1 and middle as 2.
// Left and any extra buttons become 0.
int PointerButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return 0;
    }
}

}  // namespace

GameWindow::GameWindow(engine::Player& player, float scale) : mPlayer(player) {
    // Without a display SDL falls back to a driver that shows nothing: a window nobody sees is
    // a failure, unless SDL_VIDEODRIVER asked for a driver. Asked first, so SDL says nothing.
    constexpr const char* kNoDisplay =
        "cannot open a window: there is no display (DISPLAY and WAYLAND_DISPLAY name none that opens); "
        "SDL_VIDEODRIVER=offscreen runs one that shows nothing";
    if (!AskedForVideoDriver() && !HasEnvironment("DISPLAY") && !HasEnvironment("WAYLAND_DISPLAY")) {
        throw std::runtime_error(kNoDisplay);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    // Catches a display variable that is set but names nothing that opens. The subsystem is shut
    // down by hand here because a constructor that throws never reaches its destructor.
    if (IsInvisibleDriver(SDL_GetCurrentVideoDriver()) && !AskedForVideoDriver()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(kNoDisplay);
    }
    const int width = player.screen().width(), height = player.screen().height();
    // A positive scale is taken as given and may enlarge; zero or less means fit to the desktop.
    mScale = scale > 0 ? scale : FitScale(width, height);
    mWindow = SDL_CreateWindow("zefhost", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * mScale))),
                               std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * mScale))),
                               SDL_WINDOW_RESIZABLE);
    if (mWindow == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
    mRenderer = std::make_unique<FrameRenderer>(width, height);
    WatchForWindowLoss(mWindow);
    SDL_StartTextInput();
    player.SetRealtime(true);
    engine::Application::SetHasWindow(true);
    engine::Clipboard::SetDesktopClipboard([](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
    // The hooks capture this, so their ids are kept for the destructor to remove them.
    mStartHook = player.AddFrameHook([this] { TakeEvents(); });
    mEndHook = player.AddFrameEndHook([this] { Present(); });
}

// The hooks go first, so the player can no longer call into a window that is being taken down. The
// last call balances the constructor's SDL_InitSubSystem.
GameWindow::~GameWindow() {
    engine::Clipboard::SetDesktopClipboard({});
    engine::Application::SetHasWindow(false);
    mPlayer.RemoveFrameHook(mStartHook);
    mPlayer.RemoveFrameEndHook(mEndHook);
    mRenderer.reset();
    SDL_DestroyWindow(mWindow);
    StopWatchingForWindowLoss();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Window y grows downwards and screen y upwards, hence the subtraction. At scale 0.5 with a screen
// 1920 high, window point (100, 60) becomes (200, 1800).
engine::Vector2 GameWindow::ToScreen(int windowX, int windowY) const {
    return {static_cast<float>(windowX) / mScale,
            static_cast<float>(mPlayer.screen().height()) - static_cast<float>(windowY) / mScale};
}

// Rounding lets the first window size map back to the same screen: 547 / 0.50625 is 1080.49, so
// 1080, and nothing is rebuilt. A real change replaces the renderer, whose picture size is set at
// construction.
void GameWindow::Resized(int windowWidth, int windowHeight) {
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowWidth) / mScale)));
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowHeight) / mScale)));
    if (width == mPlayer.screen().width() && height == mPlayer.screen().height()) return;
    mPlayer.SetScreenSize(width, height);
    if (mRecorder != nullptr) mRecorder->Resize(width, height);
    mRenderer = std::make_unique<FrameRenderer>(width, height);
}

void GameWindow::TakeEvents() {
    if (WindowWasLost()) {
        mPlayer.Quit(0);  // destroyed by another client: as if it had been closed
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT: mPlayer.Quit(0); break;
            case SDL_MOUSEMOTION:
                Push({PointerInput::Kind::Move, ToScreen(event.motion.x, event.motion.y), 0});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                Push({event.type == SDL_MOUSEBUTTONDOWN ? PointerInput::Kind::Down : PointerInput::Kind::Up,
                      ToScreen(event.button.x, event.button.y), PointerButton(event.button.button)});
                break;
            case SDL_KEYDOWN:
                // Holding Escape sends repeated key-down events; only the first counts as a press.
                // Backspace and Enter below do take repeats, so holding them keeps editing.
                if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0) {
                    mPlayer.PressKey(engine::KeyCode::Escape);
                    if (mRecorder != nullptr) mRecorder->BackKey();
                }
                // Editing keys reach the GUI's text fields with the typed text.
                if (event.key.keysym.sym == SDLK_BACKSPACE) mPlayer.input().PushText("\b");
                if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) mPlayer.input().PushText("\n");
                break;
            case SDL_TEXTINPUT:
                mPlayer.input().PushText(event.text.text);
                break;
            case SDL_KEYUP:
                if (event.key.keysym.sym == SDLK_ESCAPE) mPlayer.ReleaseKey(engine::KeyCode::Escape);
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resized(event.window.data1, event.window.data2);
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    Paused(true);
                if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    Paused(false);
                break;
            default: break;
        }
    }
}

// Minimised or in the background, the app is paused as a phone's is; the player tells the
// scripts once per change, so a minimise that also takes the focus is one pause.
void GameWindow::Paused(bool paused) {
    // Comparing with the player's own state also keeps the recorder from noting the same pause
    // twice when minimise and focus loss arrive together.
    if (mPlayer.paused() == paused) return;
    mPlayer.SetPaused(paused);
    if (mRecorder != nullptr) mRecorder->Paused(paused);
}

void GameWindow::Push(const PointerInput& input) {
    mPlayer.input().PushPointer(input);
    if (mRecorder != nullptr) mRecorder->Pointer(input);
}

void GameWindow::Present() {
    if (WindowWasLost()) return;
    mRenderer->Draw(mPlayer.world());
    // Fetched anew every frame, since a resize makes the earlier window surface invalid.
    SDL_Surface* target = SDL_GetWindowSurface(mWindow);
    if (target == nullptr) return;  // minimised, or between sizes
    // Without blending the pixels are copied outright, so nothing of the previous frame shows
    // through.
    SDL_SetSurfaceBlendMode(mRenderer->surface(), SDL_BLENDMODE_NONE);
    SDL_BlitScaled(mRenderer->surface(), nullptr, target, nullptr);
    // Drawn after the scaling, straight onto the window's pixels, so its text keeps its size at
    // any scale.
    mProblemPanel.Draw(target, mProblem);
    SDL_UpdateWindowSurface(mWindow);
}

}  // namespace zef::window
