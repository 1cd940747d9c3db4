#pragma once
// Shows a short text with one glyph sprite per character, centred on its object: as UI
// images under a rectangle (IMAGE) or as sprite renderers in the world (SPRITE, 100 pixels
// to a world unit). Every change of the text rebuilds the glyph objects, and clears every
// other child of the object as well.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetKinds.h"
#include "engine/object/Component.h"

namespace zef {

enum class ImageNumberType { IMAGE = 0, SPRITE = 1 };

class ImageNumber : public engine::Behaviour {
  public:
    float BlankWidth = 5;
    std::string TextString;
    std::string FontAtlasStr = "0123456789";
    ImageNumberType type = ImageNumberType::IMAGE;
    std::vector<std::shared_ptr<engine::Sprite>> FontAtlas;

    const std::string& text() const { return TextString; }
    void SetText(std::string text) { SetString(std::move(text)); }
    void SetString(std::string text);
    // The glyph objects of the current text, in text order.
    std::vector<engine::GameObject*> TextObject() const;

    void Awake() override;

  private:
    // The glyph of the character at `at` (a whole UTF-8 sequence), or null.
    std::shared_ptr<engine::Sprite> GlyphOf(std::string_view character) const;
    engine::GameObject* MakeGlyphObject(const std::string& name,
                                        const std::shared_ptr<engine::Sprite>& glyph);
    void Clear();

    std::vector<std::weak_ptr<engine::GameObject>> mTextObjects;
};

}  // namespace zef
