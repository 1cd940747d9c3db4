#pragma once
// Wraps an engine asset of any kind as a ResAsset stored under its own kind (TextAsset,
// SceneObjectTemplate, ...), so that typed loaders find it whether it was loaded typed or
// as "any kind". Used by the archive kinds; anyone may call.
#include <memory>

#include "res/IRes.h"

namespace zef::engine {
class Asset;
}

namespace zef {

// Empty for null. An asset of a kind this layer does not know is stored as engine::Asset.
ResAsset ResAssetOf(const std::shared_ptr<engine::Asset>& asset);

}  // namespace zef
