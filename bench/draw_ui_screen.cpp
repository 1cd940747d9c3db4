// Cost of drawing a 500-element UI screen at 1080 x 1920 into the software target: 250 images
// of one 64 x 64 texture and 250 eight-character labels, drawn by FrameRenderer from the
// canvas's draw list, against a plain loop of SDL calls drawing the same quads and glyphs
// from lists made beforehand (the glyph textures rendered once, as the renderer caches them).
// "ratio" is renderer / plain loop; the goal is at most 1.3.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BatchTiming.h"
#include "engine/assets/AssetKinds.h"
#include "engine/loop/Player.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "window/FrameRenderer.h"

namespace {

using namespace zef::engine;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kPairs = 250;  // an image and a label each
// The plain loop moves half of this, 12 pixels, from one glyph to the next, and opens its font at
// 12 / 0.602 = 19.93, rounded to 20.
constexpr float kFontSize = 24;
const std::string kText = "Score 42";

// The scene both contenders draw. Each image has its label as a child, and PlainLoop relies on
// that one-to-one pairing when it looks up a label by the index of its quad.
struct Screen {
    Screen() {
        player.SetScreenSize(kWidth, kHeight);
        GameObject* canvas = player.world().CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto texture = std::make_shared<Texture2D>();
        texture->width = texture->height = 64;
        // All four channels are 200, alpha included, so the tiles are partly transparent and have
        // to be blended. PlainLoop fills its own texture with the same value.
        texture->pixels.assign(64 * 64 * 4, 200);
        auto sprite = std::make_shared<Sprite>("tile", texture, Rect{0, 0, 64, 64}, Vector2{0.5f, 0.5f});
        for (int i = 0; i < kPairs; ++i) {
            // Eleven columns 96 apart and rows 80 apart leave gaps of 6 and 10 around the 90 x 70
            // tiles. The last one, i = 249, is in column 7 of row 22, at (192, 860).
            const Vector2 at{-480.0f + 96 * static_cast<float>(i % 11), -900.0f + 80 * static_cast<float>(i / 11)};
            GameObject* tile = Element("Tile", canvas, at, {90, 70});
            tile->AddComponent<Image>()->sprite = sprite;
            GameObject* text = Element("Label", tile, {0, 0}, {96, 30});
            auto* label = text->AddComponent<TextLabel>();
            label->fontSize = kFontSize;
            label->SetText(kText);
        }
        player.Step(1.0 / 60);
    }
    GameObject* Element(const char* name, GameObject* parent, Vector2 at, Vector2 size) {
        GameObject* object = player.world().CreateGameObject(name, parent);
        RectTransform& rect = object->AddRectTransform();
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        return object;
    }
    Player player;
};

// The same picture drawn with SDL directly: one quad per image, one copy per glyph.
struct PlainLoop {
    // Reads its geometry from the canvas of `screen`, so the quads and labels are a snapshot:
    // later changes to the scene would not show in Draw.
    explicit PlainLoop(Screen& screen) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ABGR8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
        const std::vector<Uint8> pixels(64 * 64 * 4, 200);
        // The pitch is the length of a row in bytes: 64 pixels of 4 bytes, 256.
        SDL_UpdateTexture(texture, nullptr, pixels.data(), 64 * 4);
        // The size the renderer opens the monospaced font at for this font size.
        font = TTF_OpenFont(zef::window::FontSearchPaths().back().c_str(), static_cast<int>(std::lround(kFontSize * 0.5f / 0.602f)));
        for (const char c : kText) {
            SDL_Surface* glyph = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), {255, 255, 255, 255});
            // A glyph that can't be rendered keeps its place as null, because Draw takes the pen
            // position from the index. In "Score 42" the '4' has index 6 and stays at 72 pixels
            // whether or not the space before it gave a texture.
            glyphs.push_back(glyph != nullptr ? SDL_CreateTextureFromSurface(renderer, glyph) : nullptr);
            SDL_FreeSurface(glyph);
        }
        for (Canvas* canvas : screen.player.world().FindObjectsOfType<Canvas>()) {
            // Rebuild comes before drawList is read, so that the list holds the items copied here.
            canvas->Rebuild();
            for (const auto& item : canvas->drawList()) {
                const auto& c = item.corners;
                // Text items leave only their top-left corner, since the glyph textures bring
                // their own size. Whatever isn't a TextLabel is taken as an image quad.
                if (dynamic_cast<TextLabel*>(item.raw) != nullptr) {
                    // Canvas y grows upwards and SDL's downwards, hence the subtraction: a corner
                    // at y = 1900 lands 20 pixels below the top.
                    labels.push_back({c[1].x, static_cast<float>(kHeight) - c[1].y});
                    continue;
                }
                const auto at = [](Vector2 p, float u, float v) {
                    return SDL_Vertex{{p.x, static_cast<float>(kHeight) - p.y}, {255, 255, 255, 255}, {u, v}};
                };
                // The texture coordinates show the corner order: bottom left, top left, top right,
                // bottom right. The index list in Draw depends on it.
                quads.insert(quads.end(), {at(c[0], 0, 1), at(c[1], 0, 0), at(c[2], 1, 0), at(c[3], 1, 1)});
            }
        }
    }
    // Textures go before the renderer that made them, and the surface goes last because the
    // software renderer draws into it.
    ~PlainLoop() {
        for (SDL_Texture* glyph : glyphs) SDL_DestroyTexture(glyph);
        TTF_CloseFont(font);
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Draw() {
        // Two triangles that share the diagonal from corner 0 to corner 2.
        static const int indices[] = {0, 1, 2, 0, 2, 3};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Four vertices make one quad, so q = 8 is the third image and takes labels[2]. Drawing
        // the label straight after its image keeps the text on top of its tile.
        for (std::size_t q = 0; q < quads.size(); q += 4) {
            SDL_RenderGeometry(renderer, texture, &quads[q], 4, indices, 6);
            const SDL_FPoint topLeft = labels[q / 4];
            for (std::size_t g = 0; g < glyphs.size(); ++g) {
                if (glyphs[g] == nullptr) continue;
                int w = 0, h = 0;
                SDL_QueryTexture(glyphs[g], nullptr, nullptr, &w, &h);
                const SDL_FRect target{topLeft.x + kFontSize / 2 * static_cast<float>(g), topLeft.y, static_cast<float>(w),
                                       static_cast<float>(h)};
                SDL_RenderCopyF(renderer, glyphs[g], nullptr, &target);
            }
        }
        // SDL may merely queue draw calls; flushing carries them out here, inside the time
        // measured for this draw.
        SDL_RenderFlush(renderer);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    TTF_Font* font = nullptr;
    std::vector<SDL_Texture*> glyphs;
    std::vector<SDL_Vertex> quads;
    std::vector<SDL_FPoint> labels;
};

void BM_RendererAgainstPlainLoop(benchmark::State& state) {
    Screen screen;
    zef::window::FrameRenderer renderer(kWidth, kHeight);
    PlainLoop plain(screen);  // after the renderer, which starts SDL_ttf
    double ours = 0, bare = 0;
    for (auto _ : state) {
        // Five draws of each kind per round. SecondsPerRun already divides by five, so the sums
        // need dividing only by the rounds: 0.02 s summed over 10 rounds is 2 ms per draw.
        ours += zef::bench::SecondsPerRun(5, [&] { renderer.Draw(screen.player.world()); });
        bare += zef::bench::SecondsPerRun(5, [&] { plain.Draw(); });
    }
    state.counters["ms_per_draw"] = ours * 1000 / static_cast<double>(state.iterations());
    state.counters["plain_ms_per_draw"] = bare * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = ours / bare;

}
BENCHMARK(BM_RendererAgainstPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
