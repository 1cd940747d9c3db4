/*
 * Judges paths by their text alone, without touching the disk: one check answers false, the other
 * throws.
 */
#include "engine/app/ContainedName.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace zef::engine {

bool IsContainedName(std::string_view name) {
    const std::filesystem::path path(name);
    if (path.has_root_name() || path.has_root_directory()) return false;
    for (const auto& part : path) {
        // Only a whole part counts: "a..b" passes, while "a/../b" is refused although it leads
        // back inside.
        if (part == "..") return false;
    }
    return true;
}

void RequireNoNulByte(std::string_view path) {
    const std::size_t nul = path.find('\0');
    if (nul == std::string_view::npos) return;
    // Cut at the NUL, which is then written out as a visible backslash and 0.
    std::string shown(path.substr(0, nul));
    shown += "\\0";
    throw std::invalid_argument("a path with a NUL byte: \"" + shown + "...\"");
}

}  // namespace zef::engine
