#pragma once
// `zefhost run SRC` with a source content tree (the layout `zefhost pack` reads) instead of a
// content build: the tree is packed, unencrypted, into a cache folder under the data folder,
// and the run plays that build. Packing is incremental: an archive whose files did not change
// since the last pack is copied from the last build, not compressed again.
//
// Before a pack replaces the cached build, every script of the tree must compile and every
// template must read, so a broken change never replaces a build that works.
#include <filesystem>
#include <string>

#include "contentbuild/ContentPacker.h"

namespace zef::app {

// A folder with build_config.json and content.json at its top is a source tree (a content
// build has them under Resources/).
bool IsSourceTree(const std::filesystem::path& folder);

class SourceBuild {
  public:
    // The cache folder is <data>/source-builds/<name>-<hash of the tree's path>/build.
    SourceBuild(std::filesystem::path source, const std::filesystem::path& dataFolder);

    const std::filesystem::path& source() const { return mSource; }
    const std::filesystem::path& build() const { return mBuild; }

    // Checks the tree and packs it into the cache folder. Throws ContentBuildError naming the
    // file (and the line, for a script) at fault; the cached build is then left as it was.
    PackSummary Update() const;

  private:
    std::filesystem::path mSource;
    std::filesystem::path mBuild;
};

}  // namespace zef::app
