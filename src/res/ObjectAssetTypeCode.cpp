/*
 * Translates between package table type codes and engine asset kinds through one ordered array, so
 * both directions agree as long as each kind's index is its code minus one. ToCode searches the
 * array and ToType indexes it.
 */
#include "res/ObjectAssetTypeCode.h"

#include <array>

#include "engine/assets/AssetArchive.h"
#include "engine/assets/AssetKinds.h"
#include "engine/assets/SceneObjectTemplate.h"
#include "engine/assets/Texture2D.h"

namespace zef {

namespace {

// The kind of code i + 1, in the order of the codes.
const std::array<std::type_index, 9>& KindsByCode() {
    static const std::array<std::type_index, 9> kinds = {
        typeid(engine::SceneObjectTemplate), typeid(engine::AudioClip), typeid(engine::Sprite),
        typeid(engine::SceneAsset),          typeid(engine::SpriteAtlas), typeid(engine::Mesh),
        typeid(engine::Texture2D),           typeid(engine::TextAsset),   typeid(engine::AssetArchive),
    };
    return kinds;
}

}  // namespace

std::int16_t ObjectAssetTypeCode::ToCode(const ResAssetType& type) {
    if (!type) return 0;
    const auto& kinds = KindsByCode();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // The sprite kind sits at index 2, so it gives code 3.
        if (kinds[i] == *type) return static_cast<std::int16_t>(i + 1);
    }
    return 0;
}

ResAssetType ObjectAssetTypeCode::ToType(std::int16_t code) {
    // The range test must precede the indexing: code 0 would turn into index -1, a huge size_t.
    if (code < SceneObject || code > Bundle) return std::nullopt;
    return KindsByCode()[static_cast<std::size_t>(code - 1)];
}

}  // namespace zef
