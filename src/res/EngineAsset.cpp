/*
 * Finds an asset's own kind by trying a fixed list in order, so that the implicit ResAsset
 * constructor records that kind and a later As of the same type succeeds.
 */
#include "res/EngineAsset.h"

#include "engine/assets/AssetArchive.h"
#include "engine/assets/AssetKinds.h"
#include "engine/assets/SceneObjectTemplate.h"
#include "engine/assets/Texture2D.h"

namespace zef {

namespace {

template <typename Kind, typename... Others>
ResAsset AsKind(const std::shared_ptr<engine::Asset>& asset) {
    if (asset->type() == typeid(Kind)) return std::static_pointer_cast<Kind>(asset);
    if constexpr (sizeof...(Others) > 0) {
        return AsKind<Others...>(asset);
    } else {
        return asset;
    }
}

}  // namespace

ResAsset ResAssetOf(const std::shared_ptr<engine::Asset>& asset) {
    if (asset == nullptr) return {};
    // A texture fails the first two tests and matches the third; a kind left off this list is
    // found only by As<engine::Asset>.
    return AsKind<engine::TextAsset, engine::SceneObjectTemplate, engine::Texture2D, engine::Sprite,
                  engine::SpriteAtlas, engine::Shader, engine::AudioClip, engine::Mesh, engine::Material,
                  engine::SceneAsset, engine::AssetArchive>(asset);
}

}  // namespace zef
