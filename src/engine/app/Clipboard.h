#pragma once
// The system copy buffer. This host runs without a desktop session, so the buffer is the
// process's own: what one part of the game copies, another can paste. Main thread only.
#include <string>

namespace zef::engine {

class Clipboard {
  public:
    static const std::string& text();
    static void SetText(std::string text);
};

}  // namespace zef::engine
