#pragma once
// A window that another X client destroys (xdotool windowclose, a window manager that goes
// away) fails every later X request made on it, and Xlib's default error handler then ends the
// process with 1. While a window is watched those failures (BadWindow, BadDrawable) are noted
// instead, so the window can end the run as a close does; any other X error still reaches the
// handler that was there before. Windows of other video drivers are not watched.
struct SDL_Window;

namespace zef::window {

void WatchForWindowLoss(SDL_Window* window);
// Call it once the window is destroyed and before SDL's video is shut down.
void StopWatchingForWindowLoss();
// Whether an X request failed on a window that no longer exists since the watch began.
bool WindowWasLost();

}  // namespace zef::window
