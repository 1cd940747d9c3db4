/*
 * Joins content names onto folders, testing the name first so that even the empty-folder shortcut
 * refuses an uncontained one.
 */
#include "res/ContentPath.h"

namespace zef {

std::optional<std::string> CombineContentPath(std::string_view folder, std::string_view name) {
    if (!engine::IsContainedName(name)) return std::nullopt;
    if (folder.empty()) return std::string(name);
    if (name.empty()) return std::string(folder);
    std::string path(folder);
    // Both "a" and "a/" joined with "b" give "a/b".
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

}  // namespace zef
