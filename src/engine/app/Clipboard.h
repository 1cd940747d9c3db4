#pragma once
// The system copy buffer. The buffer is the process's own, so what one part of the game
// copies another can paste; while a desktop window is open (zefhost run --window), what is
// copied is also handed to the desktop's clipboard. Main thread only.
#include <functional>
#include <string>

namespace zef::engine {

class Clipboard {
  public:
    static const std::string& text();
    static void SetText(std::string text);
    // Where copied text also goes (the window's desktop clipboard); empty for none.
    static void SetDesktopClipboard(std::function<void(const std::string&)> desktop);
};

}  // namespace zef::engine
