/*
 * Returns script text as a copy and keeps the asset until Dispose, which empties the list so a
 * second call unloads nothing.
 */
#include "shell/ScriptLoader.h"

namespace zef {

std::optional<std::string> ScriptLoader::LoadSync(const std::string& name) {
    auto asset = engine::Resources::LoadText(name);
    if (asset == nullptr) return std::nullopt;
    mLoaded.push_back(asset);
    return std::string(asset->text());
}

void ScriptLoader::Dispose() {
    for (auto& asset : mLoaded) engine::Resources::Unload(asset);
    mLoaded.clear();
}

}  // namespace zef
