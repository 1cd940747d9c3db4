#include "engine/app/ContainedName.h"

#include <filesystem>

namespace zef::engine {

bool IsContainedName(std::string_view name) {
    const std::filesystem::path path(name);
    if (path.has_root_name() || path.has_root_directory()) return false;
    for (const auto& part : path) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace zef::engine
