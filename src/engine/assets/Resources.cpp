#include "engine/assets/Resources.h"

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/app/Application.h"

namespace zef::engine {

namespace {

std::filesystem::path gRoot;

constexpr std::array<std::string_view, 8> kTextExtensions = {".txt", ".json", ".bytes", ".lua",
                                                             ".xml", ".csv",  ".html",  ".yaml"};

bool IsContainedName(std::string_view name) {
    if (name.empty()) return false;
    const std::filesystem::path path(name);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    for (const auto& part : path) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) { gRoot = std::move(root); }

std::filesystem::path Resources::Root() {
    if (!gRoot.empty()) return gRoot;
    return std::filesystem::path(Application::dataPath()) / "Resources";
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view name) {
    if (!IsContainedName(name)) return std::nullopt;
    const std::filesystem::path base = Root() / std::string(name);
    std::error_code error;
    for (std::string_view extension : kTextExtensions) {
        std::filesystem::path candidate = base;
        candidate += extension;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    if (std::filesystem::is_regular_file(base, error)) return base;
    return std::nullopt;
}

std::shared_ptr<TextAsset> Resources::LoadText(std::string_view name) {
    auto path = Locate(name);
    if (!path) return nullptr;
    std::ifstream in(*path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read the built-in resource " + path->string());
    return std::make_shared<TextAsset>(std::string(name), std::move(bytes));
}

}  // namespace zef::engine
