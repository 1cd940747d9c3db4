#pragma once
// Fonts of the rich-text renderer. A font asset knows which characters it has glyphs for:
// the ones it was made with, and, for a dynamic font, the ones added at run time (drawn on
// demand into its atlas by whoever renders). The renderer's global settings (TextSettings)
// name a default font, a default sprite set for inline pictures and a list of fallback fonts
// searched for characters the label's own font lacks. Main thread only.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetKinds.h"

namespace zef::engine {

class FontAsset {
  public:
    enum class AtlasPopulationMode { Static = 0, Dynamic = 1 };

    FontAsset(std::string fontName, std::u32string staticCharacters = {});

    std::string name;
    AtlasPopulationMode atlasPopulationMode = AtlasPopulationMode::Dynamic;
    int atlasWidth = 1024;
    int atlasHeight = 1024;

    bool HasCharacter(char32_t character) const;
    // Adds glyphs for the characters of the UTF-8 text; false when some could not be added
    // (a static font adds none). Font features (kerning pairs) are not kept either way.
    bool TryAddCharacters(std::string_view characters, bool includeFontFeatures = false);
    // Drops the glyphs added at run time; the atlas size is kept unless asked otherwise.
    void ClearFontAssetData(bool setAtlasSizeToZero = false);
    std::size_t dynamicCharacterCount() const { return mDynamic.size(); }

  private:
    std::set<char32_t> mStatic;
    std::set<char32_t> mDynamic;
};

// A set of sprites for inline pictures in text.
class TextSpriteAsset {
  public:
    explicit TextSpriteAsset(std::string setName) : name(std::move(setName)) {}
    std::string name;
    std::vector<std::shared_ptr<Sprite>> sprites;
};

// A list of fonts shared by reference, so the scripts hold the live list.
class FontAssetList {
  public:
    int Count() const { return static_cast<int>(mFonts.size()); }
    // Null for an index out of range.
    std::shared_ptr<FontAsset> Get(int index) const;
    void Add(std::shared_ptr<FontAsset> font) { mFonts.push_back(std::move(font)); }
    // Throws std::out_of_range for an index out of range.
    void Set(int index, std::shared_ptr<FontAsset> font);
    void Clear() { mFonts.clear(); }
    const std::vector<std::shared_ptr<FontAsset>>& fonts() const { return mFonts; }

  private:
    std::vector<std::shared_ptr<FontAsset>> mFonts;
};

class TextSettings {
  public:
    static std::shared_ptr<FontAsset> defaultFontAsset();
    static void SetDefaultFontAsset(std::shared_ptr<FontAsset> font);
    static std::shared_ptr<TextSpriteAsset> defaultSpriteAsset();
    static void SetDefaultSpriteAsset(std::shared_ptr<TextSpriteAsset> sprites);
    static const std::shared_ptr<FontAssetList>& fallbackFontAssets();
};

// The code points of UTF-8 text; a malformed byte stands for itself.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace zef::engine
