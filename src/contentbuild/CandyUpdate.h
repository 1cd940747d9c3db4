#pragma once
// Hot updates of a content build, made and checked before they are published. An update is a
// folder laid out exactly as the download folder of the hot-update flow
// (ResKitUtil::CandyDownPath) holds it, so a plain static web server can serve it and a
// client saves each file under the same relative path:
//
//   UPDATE/resources_config.json   the new build's configuration: complete, and every package
//                                  a cloud package (read from the candy folder)
//   UPDATE/project.manifest        every file of the new content in candy form, with digests
//   UPDATE/PKG/PKG.bytes, UPDATE/PKG/ARCHIVE.ab ...
//                                  only the files whose digest differs from the old build's
//
// The candy form of a build names its files as the candy folder holds them: the package table
// Resources/PKG.bytes is PKG/PKG.bytes, the archive StreamingAssets/X is X. Loose built-in
// resources stay with the app, so an update that would change one is refused. A device
// completes a download from its own shipped content for the files the update folder lacks.
//
// Reads the two builds, writes only the update folder (staged beside it, renamed into place).
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace zef {

struct UpdateSummary {
    std::string version;
    std::size_t files = 0;    // entries of the update's manifest
    std::size_t changed = 0;  // files in the update folder besides the manifest
};

// Throws ContentBuildError when the builds cannot be read, the bases differ (no device with
// the old build could use the update), nothing but the version differs, the version did not
// change, a loose resource changed, or the folder cannot be written. An existing output is
// replaced only when it is empty or an update folder.
UpdateSummary MakeUpdate(const std::filesystem::path& newBuild, const std::filesystem::path& oldBuild,
                         const std::filesystem::path& updateDir);

// Throws ContentBuildError, before anything is written, when packing `source` into `newBuild`
// and then its update from `oldBuild` into `updateDir` would destroy what it reads: `oldBuild`
// is `newBuild` (the pack would replace the old build first), or `updateDir` lies inside
// `source` (the update would become part of every later pack of the tree).
void CheckUpdatePaths(const std::filesystem::path& source, const std::filesystem::path& newBuild,
                      const std::filesystem::path& oldBuild, const std::filesystem::path& updateDir);

// What a device that ships `oldBuild` would find when it downloads the update: every file the
// manifest lists must be in the folder with its digest, or be in the old build with it.
struct UpdateCheck {
    std::vector<std::string> problems;  // empty when the update is good to publish
    std::size_t files = 0;              // entries of the update's manifest
    std::size_t fromOldBuild = 0;       // of them, taken from the old build
    bool ok() const { return problems.empty(); }
};

// Throws ContentBuildError when the old build cannot be read.
UpdateCheck VerifyUpdate(const std::filesystem::path& updateDir, const std::filesystem::path& oldBuild);

}  // namespace zef
