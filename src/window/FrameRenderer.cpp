#include "window/FrameRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/assets/AssetKinds.h"
#include "engine/gui/Gui.h"
#include "engine/loop/FrameProfile.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIVertex.h"
#include "window/TextureWrap.h"

namespace zef::window {
namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr int kGuiFontSize = 14;
// Labels lay out every character half a font size wide; DejaVu Sans Mono's advance is 0.602
// of its size, so glyphs at this share of the font size fill their boxes and are copied
// unscaled (a scaled copy takes SDL's slow path).
constexpr float kMonoSizeShare = 0.5f / 0.602f;
// The immediate-mode GUI's plates: buttons and boxes, fields (lighter with the keyboard), a
// chosen cell, a window, a toggle's mark.
constexpr SDL_Color kGuiPlate{40, 40, 40, 200};
constexpr SDL_Color kGuiField{15, 15, 15, 220};
constexpr SDL_Color kGuiFocusedField{50, 50, 80, 230};
constexpr SDL_Color kGuiChosen{70, 70, 130, 220};
constexpr SDL_Color kGuiWindow{25, 25, 25, 230};
constexpr SDL_Color kGuiMark{220, 220, 220, 255};

SDL_Color ToSdl(Color color) {
    const auto byte = [](float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

SDL_Color Tinted(Color vertex, Color tint) {
    return ToSdl({vertex.r * tint.r, vertex.g * tint.g, vertex.b * tint.b, vertex.a * tint.a});
}

// The colour of a picture whose pixels are all alike, or none. Such a picture (a backdrop's
// few pixels scaled over the screen) draws as its colour: SDL's software renderer scales a
// texture tens of times slower than it fills.
std::optional<SDL_Color> UniformColor(const engine::Texture2D& texture) {
    const auto& pixels = texture.pixels;  // RGBA bytes
    if (pixels.size() < 4) return std::nullopt;
    for (std::size_t i = 4; i + 3 < pixels.size(); i += 4) {
        if (std::memcmp(&pixels[i], &pixels[0], 4) != 0) return std::nullopt;
    }
    return SDL_Color{pixels[0], pixels[1], pixels[2], pixels[3]};
}

SDL_Color Modulated(SDL_Color a, SDL_Color b) {
    const auto times = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x * y + 127) / 255); };
    return {times(a.r, b.r), times(a.g, b.g), times(a.b, b.b), times(a.a, b.a)};
}

[[noreturn]] void SdlFailure(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

// The software renderer needs no SDL subsystem; SDL_ttf is started once for the process.
void StartTtf() {
    static const bool started = [] {
        if (TTF_Init() != 0) SdlFailure("cannot start SDL_ttf");
        return true;
    }();
    (void)started;
}

fs::path FindFont() {
    const auto paths = FontSearchPaths();
    for (const auto& path : paths) {
        if (fs::is_regular_file(path)) return path;
    }
    std::string tried;
    for (const auto& path : paths) tried += (tried.empty() ? "" : ", ") + path.string();
    throw std::runtime_error("no font to draw text with: none of " + tried +
                             " exists (install fonts-dejavu-core or set ZEF_FONT)");
}

}  // namespace

std::vector<fs::path> FontSearchPaths() {
    std::vector<fs::path> paths;
    if (const char* chosen = std::getenv("ZEF_FONT"); chosen != nullptr && *chosen != '\0') paths.emplace_back(chosen);
    paths.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    return paths;
}

// One Draw: the mapping from world and canvas space to the picture, and the drawing calls.
class FrameRenderer::Scene {
  public:
    Scene(FrameRenderer& owner, const engine::World& world) : mOwner(owner), mWorld(world) { SetUpCamera(); }

    // The picture starts from the background colour of the camera it is seen through, black
    // without one. The clear waits for the first drawing, which may cover it all.
    void Clear() {
        mOwner.mPendingClear = SDL_MapRGBA(mOwner.mSurface->format, mBackground.r, mBackground.g, mBackground.b, mBackground.a);
    }

    void DrawRenderers() {
        for (engine::Renderer* renderer : engine::CollectDrawOrder(mWorld)) {
            if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(renderer)) DrawSprite(*sprite);
            if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(renderer)) DrawMesh(*mesh);
        }
    }

    void DrawCanvases() {
        for (engine::Canvas* canvas : mWorld.FindObjectsOfType<engine::Canvas>()) {
            if (!IsRootCanvas(*canvas)) continue;
            canvas->Rebuild();  // what the frame moved since its last layout is drawn where it is
            for (const auto& item : canvas->drawList()) {
                if (auto graphic = item.graphic.lock(); graphic && graphic->IsAlive()) DrawGraphic(*graphic, item.groupAlpha);
            }
        }
    }

    // The immediate-mode GUI's records where their layout put them; a scroll view cuts what
    // it holds to itself.
    void DrawGui() {
        std::vector<SDL_Rect> clips;
        SDL_Renderer* target = mOwner.Target();
        for (const auto& record : engine::Gui::Records()) {
            if (record.control == engine::GuiControl::BeginScrollView && record.rect) {
                const engine::Rect view = *record.rect;
                SDL_Rect clip{static_cast<int>(view.x), static_cast<int>(view.y), static_cast<int>(view.width), static_cast<int>(view.height)};
                if (!clips.empty()) SDL_IntersectRect(&clip, &clips.back(), &clip);
                clips.push_back(clip);
                SDL_RenderSetClipRect(target, &clips.back());
            } else if (record.control == engine::GuiControl::EndScrollView && !clips.empty()) {
                clips.pop_back();
                SDL_RenderSetClipRect(target, clips.empty() ? nullptr : &clips.back());
            } else {
                DrawGuiRecord(record);
            }
        }
        SDL_RenderSetClipRect(target, nullptr);
    }

  private:
    void SetUpCamera() {
        const engine::Camera* chosen = nullptr;
        for (engine::Camera* camera : mWorld.FindObjectsOfType<engine::Camera>()) {
            if (camera->targetTexture() == nullptr && (chosen == nullptr || camera->depth < chosen->depth)) chosen = camera;
        }
        const float halfHeight = chosen != nullptr ? chosen->orthographicSize : 5.0f;
        if (chosen != nullptr) {
            mCameraAt = chosen->transform().position();
            mBackground = ToSdl(chosen->backgroundColor);
            mBackground.a = 255;  // the picture is opaque
        }
        mPixelsPerUnit = static_cast<float>(mOwner.mHeight) / (2 * std::max(halfHeight, 0.001f));
    }

    SDL_FPoint WorldToPicture(Vector3 world) const {
        return {static_cast<float>(mOwner.mWidth) / 2 + (world.x - mCameraAt.x) * mPixelsPerUnit,
                static_cast<float>(mOwner.mHeight) / 2 - (world.y - mCameraAt.y) * mPixelsPerUnit};
    }

    // Canvas space is screen pixels from the bottom-left.
    SDL_FPoint CanvasToPicture(Vector3 point) const {
        return {point.x, static_cast<float>(mOwner.mHeight) - point.y};
    }

    static Uint8 Faded(Uint8 alpha, float groupAlpha) {
        return static_cast<Uint8>(std::lround(static_cast<float>(alpha) * groupAlpha));
    }

    static bool IsRootCanvas(const engine::Canvas& canvas) {
        for (auto* parent = canvas.transform().parent(); parent != nullptr; parent = parent->parent()) {
            if (parent->gameObject().GetComponent<engine::Canvas>() != nullptr) return false;
        }
        return canvas.isActiveAndEnabled();
    }

    // The rectangle, when the triangles are two that fill an upright one in one colour
    // without a picture: it is filled as a rectangle, many times faster than triangles and
    // the same pixels (each covers the pixels whose centres lie inside it).
    static std::optional<SDL_FRect> PlainRectangle(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                                                   const std::vector<int>& indices) {
        if (texture != nullptr || vertices.size() != 4 || indices.size() != 6) return std::nullopt;
        float left = vertices[0].position.x, right = left, top = vertices[0].position.y, bottom = top;
        for (const SDL_Vertex& vertex : vertices) {
            const SDL_Color a = vertex.color, b = vertices[0].color;
            if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) return std::nullopt;
            left = std::min(left, vertex.position.x), right = std::max(right, vertex.position.x);
            top = std::min(top, vertex.position.y), bottom = std::max(bottom, vertex.position.y);
        }
        // Each corner once: the corner of each quarter of the bounds.
        int corners = 0;
        for (const SDL_Vertex& vertex : vertices) {
            const bool side = vertex.position.x == left || vertex.position.x == right;
            const bool edge = vertex.position.y == top || vertex.position.y == bottom;
            if (!side || !edge) return std::nullopt;
            corners |= 1 << ((vertex.position.x == right ? 1 : 0) + (vertex.position.y == bottom ? 2 : 0));
        }
        if (corners != 0b1111) return std::nullopt;
        // Two triangles share a diagonal when the corners they leave out are opposite ones.
        const auto leftOut = [&](std::size_t first) {
            int used = 0;
            for (std::size_t i = first; i < first + 3; ++i) {
                if (indices[i] < 0 || indices[i] > 3) return -1;
                used |= 1 << indices[i];
            }
            for (int corner = 0; corner < 4; ++corner) {
                if (used == (0b1111 & ~(1 << corner))) return corner;
            }
            return -1;
        };
        const int one = leftOut(0), other = leftOut(3);
        if (one < 0 || other < 0) return std::nullopt;
        const SDL_FPoint a = vertices[static_cast<std::size_t>(one)].position;
        const SDL_FPoint b = vertices[static_cast<std::size_t>(other)].position;
        if (a.x == b.x || a.y == b.y) return std::nullopt;
        return SDL_FRect{left, top, right - left, bottom - top};
    }

    void Triangles(SDL_Texture* texture, std::vector<SDL_Vertex> vertices, const std::vector<int>& indices) {
        if (vertices.empty() || indices.empty()) return;
        if (const auto rectangle = PlainRectangle(texture, vertices, indices)) {
            const SDL_Color color = vertices[0].color;
            if (color.a == 255) {
                mOwner.FillOpaque(*rectangle, color);
                return;
            }
            SDL_Renderer* target = mOwner.Target();
            SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(target, color.r, color.g, color.b, color.a);
            SDL_RenderFillRectF(target, &*rectangle);
            return;
        }
        // SDL rasterises in sixteenths of a pixel and cuts its bounds down: an edge a rounding
        // error short of a pixel border (89.99999) would lose that whole column.
        for (SDL_Vertex& vertex : vertices) {
            vertex.position = {std::round(vertex.position.x * 16) / 16, std::round(vertex.position.y * 16) / 16};
        }
        // Untextured triangles blend by the renderer's draw mode, textured ones by the texture's.
        SDL_Renderer* target = mOwner.Target();
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(target, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }

    // Triangles of `texture`'s picture (colours only without one) under their vertex colours.
    void TexturedTriangles(const std::shared_ptr<engine::Texture2D>& texture, std::vector<SDL_Vertex> vertices,
                           const std::vector<int>& indices) {
        if (texture == nullptr || texture->width <= 0) return Triangles(nullptr, std::move(vertices), indices);
        if (const auto color = UniformColor(*texture)) {
            for (SDL_Vertex& vertex : vertices) vertex.color = Modulated(vertex.color, *color);
            return Triangles(nullptr, std::move(vertices), indices);
        }
        if (InsideOneRepetition(vertices)) return Triangles(mOwner.TextureOf(*texture), std::move(vertices), indices);
        TriangleList wrapped = WrapTextureCoordinates(vertices, indices, texture->wrapMode);
        Triangles(mOwner.TextureOf(*texture), std::move(wrapped.vertices), wrapped.indices);
    }

    void DrawSprite(const engine::SpriteRenderer& renderer) {
        const auto& sprite = renderer.sprite();
        if (sprite == nullptr) return;
        const engine::Bounds local = renderer.localBounds();
        const Vector3 lo = local.min(), hi = local.max();
        const auto& texture = sprite->texture();
        const engine::Rect rect = sprite->rect();
        const float width = texture ? static_cast<float>(texture->width) : 1, height = texture ? static_cast<float>(texture->height) : 1;
        // Texture rows run from the top; sprite rectangles from the bottom.
        float u0 = rect.x / width, u1 = (rect.x + rect.width) / width;
        float v0 = 1 - rect.y / height, v1 = 1 - (rect.y + rect.height) / height;
        if (renderer.flipX()) std::swap(u0, u1);
        if (renderer.flipY()) std::swap(v0, v1);
        const SDL_Color color = ToSdl(renderer.drawColor());
        const auto corner = [&](float x, float y, float u, float v) {
            return SDL_Vertex{WorldToPicture(renderer.transform().TransformPoint({x, y, 0})), color, {u, v}};
        };
        TexturedTriangles(texture,
                  {corner(lo.x, lo.y, u0, v0), corner(lo.x, hi.y, u0, v1), corner(hi.x, hi.y, u1, v1), corner(hi.x, lo.y, u1, v0)},
                  {0, 1, 2, 0, 2, 3});
    }

    void DrawMesh(const engine::MeshRenderer& renderer) {
        const engine::Mesh* mesh = renderer.drawnMesh();
        if (mesh == nullptr) return;
        const Color tint = renderer.drawColor();
        const auto& positions = mesh->vertices();
        const auto& uv = mesh->uv();
        const auto& colors = mesh->colors();
        std::vector<SDL_Vertex> vertices;
        vertices.reserve(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const Color own = colors.empty() ? Color::White() : colors[i];
            const Vector2 at = uv.empty() ? Vector2{} : uv[i];
            vertices.push_back({WorldToPicture(renderer.transform().TransformPoint(positions[i])), Tinted(own, tint), {at.x, 1 - at.y}});
        }
        const std::vector<int> indices(mesh->triangles().begin(), mesh->triangles().end());
        TexturedTriangles(renderer.drawTexture(), vertices, indices);
    }

    // `groupAlpha`: what the graphic's canvas groups multiply its alpha by.
    void DrawGraphic(const engine::Graphic& graphic, float groupAlpha) {
        if (const auto* label = dynamic_cast<const engine::TextLabel*>(&graphic)) {
            DrawLabel(*label, groupAlpha);
            return;
        }
        engine::VertexHelper helper;
        graphic.GenerateMesh(helper);
        std::shared_ptr<engine::Texture2D> texture;
        engine::Rect region{0, 0, 1, 1};
        if (const auto* image = dynamic_cast<const engine::Image*>(&graphic); image != nullptr && image->activeSprite()) {
            texture = image->activeSprite()->texture();
            if (texture != nullptr && texture->width > 0) {
                const engine::Rect rect = image->activeSprite()->rect();
                region = {rect.x / static_cast<float>(texture->width), rect.y / static_cast<float>(texture->height),
                          rect.width / static_cast<float>(texture->width), rect.height / static_cast<float>(texture->height)};
            }
        }
        std::vector<SDL_Vertex> vertices;
        vertices.reserve(helper.vertices().size());
        for (const auto& vertex : helper.vertices()) {
            const Vector3 world = graphic.transform().TransformPoint(vertex.position);
            const SDL_Color color{vertex.color.r, vertex.color.g, vertex.color.b, Faded(vertex.color.a, groupAlpha)};
            const float u = region.x + vertex.uv.x * region.width;
            const float v = 1 - (region.y + vertex.uv.y * region.height);
            vertices.push_back({CanvasToPicture(world), color, {u, v}});
        }
        TexturedTriangles(texture, vertices, helper.indices());
    }

    void DrawLabel(const engine::TextLabel& label, float groupAlpha) {
        const int pixelSize = std::max(1, static_cast<int>(std::lround(label.fontSize * kMonoSizeShare)));
        for (const auto& character : label.characters()) {
            if (character.character == U' ' || character.color.a == 0) continue;
            const engine::Rect box = character.box;
            const SDL_FPoint topLeft =
                CanvasToPicture(label.transform().TransformPoint({box.x, box.y + box.height, 0}));
            const SDL_FPoint bottomRight =
                CanvasToPicture(label.transform().TransformPoint({box.x + box.width, box.y, 0}));
            DrawGlyph(pixelSize, character.character, {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y},
                      {character.color.r, character.color.g, character.color.b, Faded(character.color.a, groupAlpha)});
        }
    }

    // The glyph centred in its box, on whole pixels.
    void DrawGlyph(int pixelSize, char32_t character, SDL_FRect box, SDL_Color color) {
        SDL_Texture* glyph = mOwner.Glyph(pixelSize, character);
        if (glyph == nullptr) return;
        int width = 0, height = 0;
        SDL_QueryTexture(glyph, nullptr, nullptr, &width, &height);
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        const SDL_FRect target{std::round(box.x + (box.w - w) / 2), std::round(box.y + (box.h - h) / 2), w, h};
        SDL_SetTextureColorMod(glyph, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(glyph, color.a);
        SDL_RenderCopyF(mOwner.Target(), glyph, nullptr, &target);
    }

    void DrawGuiRecord(const engine::GuiRecord& record) {
        using engine::GuiControl;
        if (!record.rect) return;
        const engine::Rect rect = *record.rect;
        const engine::GuiStyle style = record.style.value_or(engine::GuiStyle{});
        switch (record.control) {
            case GuiControl::Label:
                DrawGuiText(record.text, rect, style);
                break;
            case GuiControl::Box:
            case GuiControl::Button:
            case GuiControl::RepeatButton:
                if (style.hasBackground) Plate(rect, kGuiPlate);
                DrawGuiText(record.text, rect, style);
                break;
            case GuiControl::Toggle: {
                const engine::Rect box{rect.x + 3, rect.y + (rect.height - 14) / 2, 14, 14};
                Plate(box, kGuiField);
                if (record.on) Plate({box.x + 3, box.y + 3, box.width - 6, box.height - 6}, kGuiMark);
                DrawGuiText(record.text, {rect.x + engine::kGuiRowHeight, rect.y, rect.width - engine::kGuiRowHeight, rect.height}, style);
                break;
            }
            case GuiControl::TextField:
            case GuiControl::TextArea:
            case GuiControl::PasswordField:
                Plate(rect, record.on ? kGuiFocusedField : kGuiField);
                DrawGuiLines(record.text, rect, style);
                break;
            case GuiControl::SelectionGrid:
            case GuiControl::Toolbar: {
                const std::vector<engine::Rect> cells = engine::GuiCells(record);
                for (std::size_t i = 0; i < cells.size(); ++i) {
                    Plate(cells[i], static_cast<int>(i) == record.number ? kGuiChosen : kGuiPlate);
                    DrawGuiText(record.texts[i], cells[i], style);
                }
                break;
            }
            case GuiControl::BeginWindow:
                Plate(rect, kGuiWindow);
                DrawGuiText(record.text, {rect.x, rect.y, rect.width, engine::kGuiTitleHeight}, style);
                break;
            default:  // groups, areas and spaces only place what they hold
                break;
        }
    }

    void Plate(engine::Rect rect, SDL_Color color) {
        const SDL_FRect box{rect.x, rect.y, rect.width, rect.height};
        SDL_Renderer* target = mOwner.Target();
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(target, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(target, &box);
    }

    // A text area's lines, one below the other from its top.
    void DrawGuiLines(const std::string& text, engine::Rect rect, const engine::GuiStyle& style) {
        float top = rect.y + 2;
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const float height = std::min(engine::kGuiLineHeight, rect.y + rect.height - top);
            if (height <= 0) break;
            DrawGuiText(text.substr(start, end - start), {rect.x, top, rect.width, height}, style);
            top += engine::kGuiLineHeight;
            start = end + 1;
        }
    }

    void DrawGuiText(const std::string& text, engine::Rect rect, const engine::GuiStyle& style) {
        if (text.empty()) return;
        const int size = style.fontSize > 0 ? style.fontSize : kGuiFontSize;
        TTF_Font* font = mOwner.Font(size);
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), ToSdl(style.textColor));
        if (rendered == nullptr) return;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(mOwner.mRenderer, rendered);
        // Clipped text is cut to its rectangle and centred in its height; unclipped text runs
        // from the rectangle's top-left corner at its own size, whatever the rectangle's size.
        const float fullWidth = static_cast<float>(rendered->w), fullHeight = static_cast<float>(rendered->h);
        const float w = style.clipping ? std::clamp(rect.width, 0.0f, fullWidth) : fullWidth;
        const float h = style.clipping ? std::clamp(rect.height, 0.0f, fullHeight) : fullHeight;
        const SDL_Rect source{0, 0, static_cast<int>(w), static_cast<int>(h)};
        const SDL_FRect target{rect.x + 2, style.clipping ? rect.y + (rect.height - h) / 2 : rect.y, w, h};
        SDL_RenderCopyF(mOwner.Target(), texture, &source, &target);
        SDL_DestroyTexture(texture);
        SDL_FreeSurface(rendered);
    }

    FrameRenderer& mOwner;
    const engine::World& mWorld;
    SDL_Color mBackground{0, 0, 0, 255};
    Vector3 mCameraAt{};
    float mPixelsPerUnit = 1;
};

FrameRenderer::FrameRenderer(int width, int height) : mWidth(width), mHeight(height) {
    StartTtf();
    mFontPath = FindFont();
    mSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (mSurface == nullptr) SdlFailure("cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " picture");
    mRenderer = SDL_CreateSoftwareRenderer(mSurface);
    if (mRenderer == nullptr) SdlFailure("cannot make the software renderer");
}

FrameRenderer::~FrameRenderer() {
    for (auto& [key, glyph] : mGlyphs) SDL_DestroyTexture(glyph);
    for (auto& [size, font] : mFonts) TTF_CloseFont(font);
    if (mRenderer != nullptr) SDL_DestroyRenderer(mRenderer);
    if (mSurface != nullptr) SDL_FreeSurface(mSurface);
}

void FrameRenderer::Draw(const engine::World& world) {
    const engine::FrameProfile::Scope profiled(engine::FramePhase::Drawing);
    Scene scene(*this, world);
    scene.Clear();
    scene.DrawRenderers();
    scene.DrawCanvases();
    scene.DrawGui();
    Target();  // a picture with nothing drawn is still cleared
    SDL_RenderFlush(mRenderer);
    for (auto& [texture, uploaded] : mTextures) SDL_DestroyTexture(uploaded);
    mTextures.clear();
}

Picture FrameRenderer::Read() const {
    Picture picture{mWidth, mHeight, std::vector<std::uint8_t>(static_cast<std::size_t>(mWidth) * mHeight * 4)};
    SDL_LockSurface(mSurface);
    for (int y = 0; y < mHeight; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(mSurface->pixels) + static_cast<std::ptrdiff_t>(y) * mSurface->pitch;
        std::uint8_t* out = picture.At(0, y);
        std::copy(row, row + static_cast<std::ptrdiff_t>(mWidth) * 4, out);
        // Everything is drawn over the opaque background, but SDL's blending rounds the
        // picture's own alpha down (254 under a glyph's edge): the picture is opaque.
        for (int x = 0; x < mWidth; ++x) out[x * 4 + 3] = 255;
    }
    SDL_UnlockSurface(mSurface);
    return picture;
}

TTF_Font* FrameRenderer::Font(int pixelSize) {
    auto& font = mFonts[pixelSize];
    if (font == nullptr) {
        font = TTF_OpenFont(mFontPath.c_str(), pixelSize);
        if (font == nullptr) SdlFailure("cannot open the font '" + mFontPath.string() + "'");
    }
    return font;
}

// The pixels SDL's software renderer fills for the rectangle (its corner and size cut to whole
// pixels, at least one across), written straight into the picture: SDL fills with stores that
// bypass the cache, several times slower for the many small rectangles of a screen that is
// blended over next.
void FrameRenderer::FillOpaque(const SDL_FRect& rectangle, SDL_Color color) {
    const int left = static_cast<int>(rectangle.x), top = static_cast<int>(rectangle.y);
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int x1 = std::min(left + std::max(static_cast<int>(rectangle.w), 1), mWidth);
    const int y1 = std::min(top + std::max(static_cast<int>(rectangle.h), 1), mHeight);
    if (x0 >= x1 || y0 >= y1) return;
    // A fill of the whole picture makes the clear waiting before it needless.
    if (x0 == 0 && y0 == 0 && x1 == mWidth && y1 == mHeight) mPendingClear.reset();
    SDL_RenderFlush(Target());  // what SDL has queued lies under the rectangle
    FillPixels(x0, y0, x1, y1, SDL_MapRGBA(mSurface->format, color.r, color.g, color.b, color.a));
}

void FrameRenderer::FillPixels(int x0, int y0, int x1, int y1, std::uint32_t pixel) {
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(mSurface->pixels) + static_cast<std::ptrdiff_t>(y) * mSurface->pitch);
        std::fill(row + x0, row + x1, pixel);
    }
}

SDL_Renderer* FrameRenderer::Target() {
    if (mPendingClear) {
        const std::uint32_t pixel = *mPendingClear;
        mPendingClear.reset();
        FillPixels(0, 0, mWidth, mHeight, pixel);
    }
    return mRenderer;
}

SDL_Texture* FrameRenderer::Glyph(int pixelSize, char32_t character) {
    const auto key = std::pair{pixelSize, character};
    if (auto found = mGlyphs.find(key); found != mGlyphs.end()) return found->second;
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* rendered = TTF_RenderGlyph32_Blended(Font(pixelSize), static_cast<Uint32>(character), {255, 255, 255, 255})) {
        texture = SDL_CreateTextureFromSurface(mRenderer, rendered);
        SDL_FreeSurface(rendered);
    }
    mGlyphs[key] = texture;
    return texture;
}

SDL_Texture* FrameRenderer::TextureOf(const engine::Texture2D& texture) {
    auto& uploaded = mTextures[&texture];
    if (uploaded == nullptr) {
        uploaded = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, texture.width, texture.height);
        if (uploaded != nullptr) SDL_UpdateTexture(uploaded, nullptr, texture.pixels.data(), texture.width * 4);
    }
    return uploaded;
}

}  // namespace zef::window
