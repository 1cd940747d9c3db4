#include "res/ContentPath.h"

namespace zef {

bool IsContainedName(std::string_view name) {
    if (!name.empty() && name.front() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> CombineContentPath(std::string_view folder, std::string_view name) {
    if (!IsContainedName(name)) return std::nullopt;
    if (folder.empty()) return std::string(name);
    if (name.empty()) return std::string(folder);
    std::string path(folder);
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

}  // namespace zef
