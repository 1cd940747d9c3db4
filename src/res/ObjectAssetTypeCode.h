#pragma once
// The type codes of package table entries (AssetUnit::AssetType) and the engine asset kinds
// they stand for. Static only.
#include <cstdint>

#include "res/IRes.h"

namespace zef {

struct ObjectAssetTypeCode {
    static constexpr std::int16_t SceneObject = 1;
    static constexpr std::int16_t AudioClip = 2;
    static constexpr std::int16_t Sprite = 3;
    static constexpr std::int16_t Scene = 4;
    static constexpr std::int16_t SpriteAtlas = 5;
    static constexpr std::int16_t Mesh = 6;
    static constexpr std::int16_t Texture2D = 7;
    static constexpr std::int16_t TextAsset = 8;
    static constexpr std::int16_t Bundle = 9;  // an asset archive

    // 0 for a kind without a code (and for "any kind").
    static std::int16_t ToCode(const ResAssetType& type);
    // Nothing for a code outside 1 to 9.
    static ResAssetType ToType(std::int16_t code);
};

}  // namespace zef
