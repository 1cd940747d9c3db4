#pragma once
// Checks a content build (or any content folder) against its "project.manifest", file by
// file with CheckResPathCompleteByManifest, in the order that check walks (last entry first)
// and stopping at the first difference, so a caller can show progress. Each file's check
// logs its own outcome line; the difference is logged as a warning naming the file.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

#include "contentbuild/ContentPacker.h"

namespace zef {

struct VerifyResult {
    bool complete = false;
    std::size_t listed = 0;       // files the manifest lists
    std::size_t checked = 0;      // files hashed, the differing one included
    std::string firstDifference;  // manifest name of the differing file; empty when none
    bool missing = false;         // the differing file is not in the folder at all
    std::chrono::milliseconds elapsed{0};
};

// Throws ContentBuildError when DIR/project.manifest is missing or is not a manifest. A
// manifest without entries gives an incomplete result, as the check itself does.
VerifyResult VerifyContentBuild(const std::filesystem::path& dir, const BuildProgressCallback& progress = {});

}  // namespace zef
