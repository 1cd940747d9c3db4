#pragma once
// A path of this process's own under the temporary folder, for targets whose decoder reads
// files. It is removed when the process ends, so neither a campaign nor a corpus replay leaves
// anything behind.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace zef::fuzz {

class ScratchPath {
  public:
    explicit ScratchPath(const std::string& stem)
        : mPath(std::filesystem::temp_directory_path() / (stem + std::to_string(getpid()))) {}
    ~ScratchPath() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    ScratchPath(const ScratchPath&) = delete;
    ScratchPath& operator=(const ScratchPath&) = delete;

    const std::filesystem::path& path() const { return mPath; }

  private:
    std::filesystem::path mPath;
};

}  // namespace zef::fuzz
