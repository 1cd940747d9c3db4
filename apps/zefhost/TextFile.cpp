/*
 * Reads a whole file byte for byte; a failed open or read gives nullopt, an empty file an empty
 * string.
 */
#include <fstream>
#include <iterator>

#include "Commands.h"

namespace zef::app {

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) return std::nullopt;
    return text;
}

}  // namespace zef::app
