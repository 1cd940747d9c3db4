#pragma once
// Helpers of the asset tests: archives made by the real zip tool, and the data files (a small PNG,
// a PNG header beyond the pixel budget).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "support/TempDir.h"

namespace zef::engine::test {

inline std::string DataFile(const std::string& name) {
    return zef::test::ReadFile(std::filesystem::path(ZEF_SOURCE_DIR) / "tests/engine/assets/data" / name);
}

inline std::string PngBytes() {
    return DataFile("rgba_3x2.png");
}

// Writes `files` (stored name -> bytes) into a fresh folder under `dir` and zips them with
// the zip tool into dir/zipName; gives the archive's path.
inline std::filesystem::path MakeZip(const zef::test::TempDir& dir, const std::string& zipName,
                                     const std::map<std::string, std::string>& files) {
    const std::string staging = "staging-" + zipName;
    for (const auto& [name, bytes] : files) dir.Write(staging + "/" + name, bytes);
    const auto archive = dir / zipName;
    const std::string command =
        "cd '" + (dir / staging).string() + "' && zip -q -r -X '" + archive.string() + "' .";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return archive;
}

}  // namespace zef::engine::test
