/*
 * Builds a row of glyph objects from a text. SetString clears the old children, splits the text
 * into UTF-8 characters, looks each one up in the atlas and creates an object for it, then centres
 * the row once its full width is known. Awake chooses between UI images and sprite renderers, so
 * it has to run before the first text is set for that choice to count. The glyph objects are held
 * weakly, as the world owns them.
 */
#include "ui/ImageNumber.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"

namespace zef {
namespace {

// The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes; 0xE4 >> 4 is 14,
// so three. A stray continuation byte such as 0x80 counts as one, which keeps the caller's loop
// moving.
std::size_t SequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
}

// The characters of a UTF-8 text, each as its own byte sequence.
std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> characters;
    for (std::size_t i = 0; i < text.size();) {
        // A sequence cut off by the end of the text is shortened to the bytes left. The views
        // point into `text`, which must outlive them.
        const std::size_t length =
            std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

}  // namespace

void ImageNumber::Awake() {
    type = gameObject()->rectTransform() != nullptr ? ImageNumberType::IMAGE : ImageNumberType::SPRITE;
}

std::vector<engine::GameObject*> ImageNumber::TextObject() const {
    std::vector<engine::GameObject*> objects;
    for (const auto& weak : mTextObjects) {
        auto object = weak.lock();
        if (object != nullptr && object->IsAlive()) objects.push_back(object.get());
    }
    return objects;
}

// The character's position in FontAtlasStr, counted in characters and not bytes, is its index in
// FontAtlas: with the default string "7" takes FontAtlas[7]. A character not listed, or listed
// beyond the last sprite, gives null and is shown as a blank.
std::shared_ptr<engine::Sprite> ImageNumber::GlyphOf(std::string_view character) const {
    const std::vector<std::string_view> atlas = Characters(FontAtlasStr);
    const auto at = std::find(atlas.begin(), atlas.end(), character);
    if (at == atlas.end()) return nullptr;
    const auto index = static_cast<std::size_t>(at - atlas.begin());
    return index < FontAtlas.size() ? FontAtlas[index] : nullptr;
}

void ImageNumber::SetString(std::string text) {
    Clear();
    struct Placed {
        engine::GameObject* object;
        float centre;
    };
    std::vector<Placed> placed;
    float width = 0;
    float height = 0;
    for (std::string_view character : Characters(text)) {
        const std::shared_ptr<engine::Sprite> glyph = GlyphOf(character);
        // A character without a glyph makes no object but still takes BlankWidth. Widths 10, blank
        // 5 and 10 add up to 25, with glyph centres at 5 and 20.
        const float advance = glyph ? glyph->rect().width : BlankWidth;
        if (glyph != nullptr) {
            height = std::max(height, glyph->rect().height);
            engine::GameObject* object = MakeGlyphObject(std::string(character), glyph);
            placed.push_back({object, width + advance / 2});
            mTextObjects.push_back(WeakOf(object));
        }
        width += advance;
    }
    engine::RectTransform* own = gameObject()->rectTransform();
    if (own != nullptr) engine::RectLayout::SetSize(*own, {width, height});
    // A second pass, because the shift by half the width needs the final sum: centres 5 and 20 in
    // a width of 25 become -7.5 and 7.5.
    for (const Placed& glyph : placed) {
        const float x = glyph.centre - width / 2;
        if (own != nullptr) {
            engine::RectTransform& rect = glyph.object->rectTransform() ? *glyph.object->rectTransform()
                                                                        : glyph.object->AddRectTransform();
            rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
            rect.anchoredPosition = {x, 0};
            engine::RectLayout::ApplyAnchors(rect);
        } else {
            glyph.object->transform().SetLocalPosition({x / 100, 0, 0});
        }
    }
    // Moved last, since the characters walked above are views into `text`.
    TextString = std::move(text);
}

engine::GameObject* ImageNumber::MakeGlyphObject(const std::string& name,
                                                 const std::shared_ptr<engine::Sprite>& glyph) {
    engine::GameObject* object = gameObject()->world().CreateGameObject(name, gameObject());
    if (type == ImageNumberType::IMAGE) {
        object->AddRectTransform();
        auto* image = object->AddComponent<engine::Image>();
        image->sprite = glyph;
        image->SetNativeSize();
    } else {
        object->AddComponent<engine::SpriteRenderer>()->SetSprite(glyph);
    }
    return object;
}

void ImageNumber::Clear() {
    mTextObjects.clear();
    // Collected before anything is destroyed, because destroying a child changes the list being
    // walked.
    std::vector<engine::GameObject*> children;
    for (const auto& child : gameObject()->children()) {
        if (child->IsAlive()) children.push_back(child.get());
    }
    // From the last: each is then taken from the end of its parent's list, which moves nothing.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        gameObject()->world().DestroyImmediate(*child);
    }
    mTextObjects.clear();
}

}  // namespace zef
