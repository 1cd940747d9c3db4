/*
 * Draws a wrapped text on a dark band across the top of a surface, using one font opened at
 * construction and kept until destruction. Drawing goes straight into the target, so it must
 * follow whatever the band is to cover.
 */
#include "window/ProblemPanel.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

#include "window/FrameRenderer.h"

namespace zef::window {
namespace {

constexpr int kFontSize = 16;
constexpr int kMargin = 12;

}  // namespace

ProblemPanel::ProblemPanel() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    // The first path that opens wins; one that fails just leads to the next.
    for (const auto& path : FontSearchPaths()) {
        mFont = TTF_OpenFont(path.c_str(), kFontSize);
        if (mFont != nullptr) return;
    }
    throw std::runtime_error("no font to draw the problem panel with (install fonts-dejavu-core or set ZEF_FONT)");
}

ProblemPanel::~ProblemPanel() {
    TTF_CloseFont(mFont);
}

void ProblemPanel::Draw(SDL_Surface* target, const std::string& text) {
    // Guards the wrap width below, which would wrap around to a huge unsigned value if negative.
    if (text.empty() || target->w <= 2 * kMargin) return;
    const SDL_Color ink{255, 236, 160, 255};
    SDL_Surface* lines = TTF_RenderUTF8_Blended_Wrapped(mFont, text.c_str(), ink,
                                                        static_cast<Uint32>(target->w - 2 * kMargin));
    if (lines == nullptr) return;
    // Text 60 high gives a band of 84, cut to the target's height.
    SDL_Rect band{0, 0, target->w, std::min(target->h, lines->h + 2 * kMargin)};
    SDL_FillRect(target, &band, SDL_MapRGB(target->format, 90, 16, 16));
    SDL_Rect at{kMargin, kMargin, lines->w, lines->h};
    SDL_BlitSurface(lines, nullptr, target, &at);
    SDL_FreeSurface(lines);
}

}  // namespace zef::window
