#pragma once
// A readable panel over the top of a window's picture, for a message the person at the window
// must see (a watched run's broken change). It draws on the window's surface after the frame,
// so the content's own picture is never changed by it.
#include <string>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace zef::window {

class ProblemPanel {
  public:
    // Throws std::runtime_error when the font cannot be opened.
    ProblemPanel();
    ~ProblemPanel();
    ProblemPanel(const ProblemPanel&) = delete;
    ProblemPanel& operator=(const ProblemPanel&) = delete;

    // Draws `text` (wrapped to the surface's width) on a dark band at the top of `target`.
    void Draw(SDL_Surface* target, const std::string& text);

  private:
    TTF_Font* mFont = nullptr;
};

}  // namespace zef::window
