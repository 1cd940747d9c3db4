#pragma once
// Makes a content build from a source content tree (SourceTree, docs/content.md):
//
//   OUT/Resources/        build_config.json, resources_config.json, PKG.bytes per package,
//                         the loose built-in resources
//   OUT/StreamingAssets/  PKG/ARCHIVE.ab (read by the synchronous archive load) and
//                         PKG/HASH.ab (the same bytes, read by the asynchronous load)
//   OUT/project.manifest  every file above with its MD5 digest
//
// The build is made in a hidden folder beside OUT and renamed into place at the end, so a
// failed pack leaves OUT as it was. An existing OUT is replaced only when it is empty or a
// content build. Anyone may call; it touches nothing but the output folder.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zef {

struct PackOptions {
    std::filesystem::path source;
    std::filesystem::path output;
    bool encrypt = false;  // every .lua and .json asset and loose resource in the encrypted text form
    // Copy each archive whose inputs did not change from the existing output instead of
    // compressing it again (ArchiveMemo.h); the build made is the same either way.
    bool incremental = false;
};

// One finished step of a long tool run: `done` of `total` steps, the last being `item`.
struct BuildProgress {
    std::size_t done = 0;
    std::size_t total = 0;
    std::string item;
};
using BuildProgressCallback = std::function<void(const BuildProgress&)>;

struct PackSummary {
    std::size_t packages = 0;
    std::size_t archives = 0;
    std::size_t assets = 0;
    std::size_t resources = 0;  // loose built-in resources
    std::size_t files = 0;      // files listed in the manifest
    std::size_t reusedArchives = 0;  // archives an incremental pack copied from the last build
    std::vector<std::string> warnings;  // the build is made; these deserve the author's look
};

// Throws ContentBuildError (SourceTree.h) for a bad source tree, an output folder it must not
// replace, or a file it cannot read or write.
PackSummary PackContent(const PackOptions& options, const BuildProgressCallback& progress = {});

}  // namespace zef
