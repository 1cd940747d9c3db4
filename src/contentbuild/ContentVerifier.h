#pragma once
// Checks a content build (or any content folder) against its "project.manifest", every file
// in the order the start-up check walks (last entry first), so a caller can show progress and
// list all that is wrong. A file is as listed when it is a regular file (not a pipe or a
// device, which could make the check wait for ever) of the listed size with the listed MD5
// digest (CheckResPathCompleteByManifest, which logs a warning naming each file that is not).
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "contentbuild/ContentPacker.h"

namespace zef {

struct VerifyResult {
    bool complete = false;
    std::size_t listed = 0;              // files the manifest lists
    std::size_t checked = 0;             // files looked at
    std::vector<std::string> missing;    // manifest names not in the folder at all
    std::vector<std::string> differing;  // there, but not a regular file, or other size or bytes
    std::chrono::milliseconds elapsed{0};
};

// Throws ContentBuildError when DIR/project.manifest is missing or is not a manifest. A
// manifest without entries gives an incomplete result, as the check itself does.
VerifyResult VerifyContentBuild(const std::filesystem::path& dir, const BuildProgressCallback& progress = {});

}  // namespace zef
