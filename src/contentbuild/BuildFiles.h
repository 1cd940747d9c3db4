#pragma once
// File reading and writing for the content build tools, with errors that name the file.
#include <filesystem>
#include <string>
#include <string_view>

namespace zef {

// The whole file; throws ContentBuildError when it cannot be read.
std::string ReadSourceFile(const std::filesystem::path& file);
// Creates the file (and its folders) with `bytes`; throws ContentBuildError on failure.
void WriteBuildFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace zef
