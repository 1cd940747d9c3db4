#pragma once
// The rich-text renderer's global font settings for the scripts, so a language switch can
// change fonts at run time. Absent fonts and sprite sets are ignored where noted.
#include <memory>
#include <string>

#include "engine/text/FontAsset.h"

namespace zef {

class TextFontTool {
  public:
    static std::shared_ptr<engine::FontAsset> GetDefaultFontAsset();
    static std::shared_ptr<engine::TextSpriteAsset> GetDefaultSpriteAsset();
    // The live list.
    static std::shared_ptr<engine::FontAssetList> GetFallbackFontAssetList();
    static void SetDefaultFontAsset(std::shared_ptr<engine::FontAsset> font);
    static void SetDefaultSpriteAsset(std::shared_ptr<engine::TextSpriteAsset> sprites);
    // Replaces the first fallback font, or adds one to an empty list.
    static void SetFallbackFontAsset(std::shared_ptr<engine::FontAsset> font);
    // Drops the run-time glyphs of every fallback font, keeping their atlas size.
    static void ClearFontAssetData();
    static void TryAddCharacters(std::shared_ptr<engine::FontAsset> font, const std::string& characters);
    static void ClearAllDefaultFontAssets();
};

}  // namespace zef
