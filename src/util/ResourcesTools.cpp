/*
 * Loads a text asset by path and returns its text as an owned string, or nullopt.
 */
#include "util/ResourcesTools.h"

#include "engine/assets/AssetKinds.h"
#include "engine/assets/Resources.h"

namespace zef {

std::optional<std::string> ResourcesTools::LoadText(std::string_view path) {
    const auto asset = engine::Resources::Load<engine::TextAsset>(path);
    if (!asset) return std::nullopt;
    return asset->text();
}

}  // namespace zef
