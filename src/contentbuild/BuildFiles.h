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

// A hidden folder beside an output folder that becomes the output on Commit and is removed
// otherwise. The old output is moved aside first and removed last, so the output is at every
// moment either the old folder or the new one.
class StagingFolder {
  public:
    explicit StagingFolder(const std::filesystem::path& output);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    void Commit();

  private:
    std::filesystem::path mOutput;
    std::filesystem::path mPath;
};

}  // namespace zef
