#include "res/ContentHost.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/app/Application.h"

namespace zef {

std::string ContentHost::StreamingAssetsPath() {
    return engine::Application::streamingAssetsPath();
}

std::string ContentHost::PersistentDataPath() {
    return engine::Application::persistentDataPath();
}

std::optional<std::string> ContentHost::LoadBuiltinText(const std::string& name) {
    // The built-in resources folder of a content build is its Resources/ folder, and assets
    // are named there without their extension, so any NAME.EXTENSION file is the asset.
    std::filesystem::path wanted =
        std::filesystem::path(engine::Application::dataPath()) / "Resources" / name;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(wanted.parent_path(), error)) {
        if (!entry.is_regular_file() || entry.path().stem() != wanted.filename()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return std::nullopt;
}

}  // namespace zef
