#include "window/WindowLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace zef::window {
namespace {

// Xlib keeps one handler for the process; so does this watch (one window at a time).
struct Watch {
    bool active = false;
    bool lost = false;
    Display* display = nullptr;
    XErrorHandler previous = nullptr;
};

Watch& TheWatch() {
    static Watch watch;
    return watch;
}

int OnXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        TheWatch().lost = true;
        return 0;
    }
    return TheWatch().previous != nullptr ? TheWatch().previous(display, error) : 0;
}

}  // namespace

void WatchForWindowLoss(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    Watch& watch = TheWatch();
    if (watch.active) return;
    watch.lost = false;
    watch.display = info.info.x11.display;
    watch.previous = XSetErrorHandler(&OnXError);
    watch.active = true;
}

void StopWatchingForWindowLoss() {
    Watch& watch = TheWatch();
    if (!watch.active) return;
    // Errors arrive after their requests: those of requests made so far (destroying a window
    // that is gone) are taken in here before the old handler is back.
    XSync(watch.display, False);
    XSetErrorHandler(watch.previous);
    watch = Watch();
}

bool WindowWasLost() {
    return TheWatch().lost;
}

}  // namespace zef::window
