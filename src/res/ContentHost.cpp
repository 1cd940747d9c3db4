#include "res/ContentHost.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace zef {

namespace {

ContentHost::Folders& CurrentFolders() {
    static ContentHost::Folders folders;
    return folders;
}

}  // namespace

void ContentHost::SetFolders(Folders folders) {
    CurrentFolders() = std::move(folders);
}

std::string ContentHost::StreamingAssetsPath() {
    return CurrentFolders().streamingAssetsPath;
}

std::string ContentHost::PersistentDataPath() {
    return CurrentFolders().persistentDataPath;
}

std::optional<std::string> ContentHost::LoadBuiltinText(const std::string& name) {
    const std::string& root = CurrentFolders().resourcesPath;
    if (root.empty()) return std::nullopt;
    // Assets are named without their extension, so any NAME.EXTENSION file is the asset.
    std::filesystem::path wanted = std::filesystem::path(root) / name;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(wanted.parent_path(), error)) {
        if (!entry.is_regular_file() || entry.path().stem() != wanted.filename()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return std::nullopt;
}

}  // namespace zef
