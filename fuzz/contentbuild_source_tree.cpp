// The files of a source tree that `zefhost pack` reads as text: the input is split at zero
// bytes into build_config.json, content.json, Resources/resources_config.json and the
// main.depends list of a fixed tree with two archives. Every input gives a tree or a
// ContentBuildError naming the file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "ScratchPath.h"
#include "contentbuild/SourceTree.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 4> kInputFiles = {
    "build_config.json", "content.json", "Resources/resources_config.json", "packages/ui/main.depends"};

void Write(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The files no input changes.
fs::path WithFixedFiles(const fs::path& root) {
    Write(root / "packages/ui/main/Main.lua", "return 1");
    Write(root / "packages/ui/extra/b.txt", "b");
    Write(root / "Resources/loose.bytes", "");
    return root;
}

const fs::path& Tree() {
    static const zef::fuzz::ScratchPath scratch("zef_fuzz_tree_");
    static const fs::path root = WithFixedFiles(scratch.path());
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (std::string_view file : kInputFiles) {
        const std::size_t end = rest.find('\0');
        Write(Tree() / file, rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    try {
        zef::SourceTree::Read(Tree());
    } catch (const zef::ContentBuildError&) {
    }
    return 0;
}
