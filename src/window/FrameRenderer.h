#pragma once
// The one place that draws: walks the engine's visual model of a world into an RGBA picture
// through SDL's software renderer, so a snapshot needs no GPU and no display and is the same
// picture a window shows. Order, back to front: the world's renderers in CollectDrawOrder's
// order (sprite renderers as textured quads, mesh renderers as triangles with vertex colours,
// both tinted by drawColor(), texture coordinates beyond 0…1 wrapped by the texture's mode),
// then each root canvas's draw list (UI graphics' meshes after their modifiers, filled images
// as the part their fill shows, text labels glyph by glyph in the boxes their layout gives),
// then the immediate-mode GUI records of the latest pass in their laid-out rectangles, over
// the background colour of the camera
// (opaque; black without one; the clear is left out when the first drawing is an opaque fill
// of the whole picture). World space is seen through the enabled camera of lowest depth
// (orthographic, centred on it); without one, from the origin with an orthographic size of 5.
// A plain rectangle (two triangles filling an upright rectangle in one colour, no picture) is
// filled as a rectangle, the same pixels many times faster; a picture of one colour draws as
// that colour. Text uses the DejaVu Sans Mono font (the labels' layout gives every
// character the same width), looked for at run time
// (FontSearchPaths); a missing font is a std::runtime_error naming the places tried.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct SDL_Color;
struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace zef::engine {
class World;
struct Texture2D;
}  // namespace zef::engine

namespace zef::window {

// An 8-bit RGBA picture, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// Where the default font is looked for: $ZEF_FONT when set, then Debian's fonts-dejavu-core.
std::vector<std::filesystem::path> FontSearchPaths();

class FrameRenderer {
  public:
    // Throws std::runtime_error when SDL cannot make the target or the font is missing.
    FrameRenderer(int width, int height);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Draws the world as it stands now (laying the canvases out anew: a frame may have moved
    // elements after the layout its pointer input asked for).
    void Draw(const engine::World& world);
    // The picture drawn last, opaque everywhere.
    Picture Read() const;
    SDL_Surface* surface() const { return mSurface; }

  private:
    class Scene;
    TTF_Font* Font(int pixelSize);
    SDL_Texture* Glyph(int pixelSize, char32_t character);
    SDL_Texture* TextureOf(const engine::Texture2D& texture);
    void FillOpaque(const SDL_FRect& rectangle, SDL_Color color);
    void FillPixels(int x0, int y0, int x1, int y1, std::uint32_t pixel);
    // The renderer to draw with, the picture cleared first when that is still to do.
    SDL_Renderer* Target();

    int mWidth, mHeight;
    SDL_Surface* mSurface = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    // The background pixel of a clear that waits for the first drawing.
    std::optional<std::uint32_t> mPendingClear;
    std::filesystem::path mFontPath;
    std::map<int, TTF_Font*> mFonts;
    std::map<std::pair<int, char32_t>, SDL_Texture*> mGlyphs;
    // Uploaded pictures, kept for one Draw: an asset freed later cannot leave a stale entry.
    std::map<const engine::Texture2D*, SDL_Texture*> mTextures;
};

}  // namespace zef::window
