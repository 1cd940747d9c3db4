/*
 * Forwards font changes to the engine's global TextSettings and keeps no state of its own. The
 * setters ignore null, so clearing goes through ClearAllDefaultFontAssets. The fallback list is
 * edited in place, so whoever holds it from GetFallbackFontAssetList sees the changes.
 */
#include "ui/TextFontTool.h"

namespace zef {

using engine::TextSettings;

std::shared_ptr<engine::FontAsset> TextFontTool::GetDefaultFontAsset() {
    return TextSettings::defaultFontAsset();
}

std::shared_ptr<engine::TextSpriteAsset> TextFontTool::GetDefaultSpriteAsset() {
    return TextSettings::defaultSpriteAsset();
}

std::shared_ptr<engine::FontAssetList> TextFontTool::GetFallbackFontAssetList() {
    return TextSettings::fallbackFontAssets();
}

void TextFontTool::SetDefaultFontAsset(std::shared_ptr<engine::FontAsset> font) {
    if (font != nullptr) TextSettings::SetDefaultFontAsset(std::move(font));
}

void TextFontTool::SetDefaultSpriteAsset(std::shared_ptr<engine::TextSpriteAsset> sprites) {
    if (sprites != nullptr) TextSettings::SetDefaultSpriteAsset(std::move(sprites));
}

void TextFontTool::SetFallbackFontAsset(std::shared_ptr<engine::FontAsset> font) {
    if (font == nullptr) return;
    engine::FontAssetList& list = *TextSettings::fallbackFontAssets();
    if (list.Count() > 0) {
        // Only the first entry changes: setting C on a list of A, B gives C, B.
        list.Set(0, std::move(font));
    } else {
        list.Add(std::move(font));
    }
}

void TextFontTool::ClearFontAssetData() {
    for (const auto& font : TextSettings::fallbackFontAssets()->fonts()) {
        // Null entries in the list are skipped.
        if (font != nullptr) font->ClearFontAssetData(false);
    }
}

void TextFontTool::TryAddCharacters(std::shared_ptr<engine::FontAsset> font, const std::string& characters) {
    if (font != nullptr) font->TryAddCharacters(characters, false);
}

void TextFontTool::ClearAllDefaultFontAssets() {
    // Null goes straight to TextSettings, because the setters above would drop it.
    TextSettings::SetDefaultSpriteAsset(nullptr);
    TextSettings::SetDefaultFontAsset(nullptr);
    TextSettings::fallbackFontAssets()->Clear();
}

}  // namespace zef
