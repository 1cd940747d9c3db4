/*
 * Forwards folder queries to Application and text lookups to Resources, turning a missing asset or
 * file into nothing rather than an error.
 */
#include "res/ContentHost.h"

#include "engine/app/Application.h"
#include "engine/assets/Resources.h"

namespace zef {

std::string ContentHost::StreamingAssetsPath() {
    return engine::Application::streamingAssetsPath();
}

std::string ContentHost::PersistentDataPath() {
    return engine::Application::persistentDataPath();
}

std::optional<std::string> ContentHost::LoadBuiltinText(const std::string& name) {
    // The same folder and naming rules as every other built-in resource load.
    auto asset = engine::Resources::LoadText(name);
    if (asset == nullptr) return std::nullopt;
    // Taken into a string of its own before Unload, so the result does not depend on the released
    // asset.
    std::string bytes = asset->bytes();
    engine::Resources::Unload(asset);
    return bytes;
}

std::optional<std::string> ContentHost::BuiltinFileOf(const std::string& name) {
    auto file = engine::Resources::Locate(name);
    if (!file) return std::nullopt;
    return file->string();
}

}  // namespace zef
