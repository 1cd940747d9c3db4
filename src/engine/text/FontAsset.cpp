/*
 * Turns UTF-8 into code points, tracks which characters a font covers, and holds the process-wide
 * text settings. Coverage is two sets, one fixed at construction and one grown by
 * TryAddCharacters, and HasCharacter consults both. The settings live in one function-local object
 * that the static accessors read and replace, while the fallback list is handed out by reference
 * so that edits reach its other holders.
 */
#include "engine/text/FontAsset.h"

#include <stdexcept>

namespace zef::engine {
namespace {

struct Settings {
    std::shared_ptr<FontAsset> font;
    std::shared_ptr<TextSpriteAsset> sprites;
    std::shared_ptr<FontAssetList> fallbacks = std::make_shared<FontAssetList>();
};

// Built on first use, so a label constructed during static initialisation still finds a live
// fallback list.
Settings& GlobalSettings() {
    static Settings settings;
    return settings;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        // A sequence running past the end is invalid from the start, which keeps the loop below
        // from reading beyond the text.
        bool valid = length > 0 && i + length <= text.size();
        char32_t code = length == 1   ? lead
                        : length == 2 ? (lead & 0x1F)
                        : length == 3 ? (lead & 0x0F)
                                      : (lead & 0x07);
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 gives
            // 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        // After a malformed sequence the step is one byte, so the bytes that follow are tried
        // again as leads of their own.
        out.push_back(valid ? code : lead);
        i += valid ? length : 1;
    }
    return out;
}

FontAsset::FontAsset(std::string fontName, std::u32string staticCharacters)
    : name(std::move(fontName)), mStatic(staticCharacters.begin(), staticCharacters.end()) {}

bool FontAsset::HasCharacter(char32_t character) const {
    return mStatic.contains(character) || mDynamic.contains(character);
}

bool FontAsset::TryAddCharacters(std::string_view characters, bool includeFontFeatures) {
    (void)includeFontFeatures;
    bool all = true;
    for (char32_t character : DecodeUtf8(characters)) {
        if (HasCharacter(character)) continue;
        // The loop goes on after a miss, and characters already present don't count as failures,
        // even in a static font.
        if (atlasPopulationMode != AtlasPopulationMode::Dynamic) {
            all = false;
            continue;
        }
        mDynamic.insert(character);
    }
    return all;
}

void FontAsset::ClearFontAssetData(bool setAtlasSizeToZero) {
    mDynamic.clear();
    if (setAtlasSizeToZero) atlasWidth = atlasHeight = 0;
}

std::shared_ptr<FontAsset> FontAssetList::Get(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return mFonts[static_cast<std::size_t>(index)];
}

void FontAssetList::Set(int index, std::shared_ptr<FontAsset> font) {
    if (index < 0 || index >= Count()) throw std::out_of_range("no font at index " + std::to_string(index));
    mFonts[static_cast<std::size_t>(index)] = std::move(font);
}

std::shared_ptr<FontAsset> TextSettings::defaultFontAsset() {
    return GlobalSettings().font;
}
void TextSettings::SetDefaultFontAsset(std::shared_ptr<FontAsset> font) {
    GlobalSettings().font = std::move(font);
}
std::shared_ptr<TextSpriteAsset> TextSettings::defaultSpriteAsset() {
    return GlobalSettings().sprites;
}
void TextSettings::SetDefaultSpriteAsset(std::shared_ptr<TextSpriteAsset> sprites) {
    GlobalSettings().sprites = std::move(sprites);
}
const std::shared_ptr<FontAssetList>& TextSettings::fallbackFontAssets() {
    return GlobalSettings().fallbacks;
}

}  // namespace zef::engine
