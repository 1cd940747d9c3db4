#pragma once
// The project manifest "project.manifest" of a content folder: every content file with its
// MD5 digest, and the check that a folder holds exactly those bytes. The hot-update flow
// loads a manifest and checks the folder before switching to it.
//
// Scripts see LoadProjectManifest, CheckResPathCompleteByManifest and CheckResPathComplete
// as statics of ResKitUtil; they live here, and so does that part of ResKitUtil's script face
// (HotUpdateExports.cpp), because they need the manifest, which sits above the resource layer.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zef {

// A manifest text that is not a manifest (bad JSON, wrong types), or a repeated name.
class ManifestError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct FileData {
    std::string Name;  // relative to the content folder, "/" between folders
    std::string Md5;   // 32 lowercase hex digits; empty when the entry had none
    float Size = 0;    // only printed

    // Same name and digest (exact, case-sensitive); false for null.
    bool IsSame(const FileData* other) const;
};

class ProjectManifest {
  public:
    static constexpr const char* FILE_NAME = "project.manifest";
    // The largest manifest read: 32 MB, some 300,000 entries. A larger one is refused before
    // it is read, so outside input cannot make the start-up decision hold gigabytes.
    static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{32} << 20;
    // Throws ManifestError, naming `source`, when `bytes` is over kMaxBytes.
    static void RequireReadableSize(std::uintmax_t bytes, const std::string& source);

    // Keys a manifest lacks take the defaults (an empty list, empty strings, size 0).
    // Throws ManifestError for text that is not JSON, a value of the wrong type, or text over
    // kMaxBytes. Reads the entries straight from the text (memory about twice its size).
    static ProjectManifest Parse(std::string_view text);

    // Name -> entry, in list order. Throws ManifestError naming a repeated name.
    std::unordered_map<std::string, FileData> GetDataDict() const;
    // The entry count, then one info line per entry.
    void PrintInfo() const;

    std::vector<FileData> DataList;
};

// Reads "project.manifest" of `targetPath` (the built-in text "project" for an empty path
// or the streaming-assets folder). Nothing when the text is missing or empty; throws
// ManifestError when it does not parse.
std::optional<ProjectManifest> LoadProjectManifest(const std::string& targetPath);

// True when every listed file under `resPath` has the listed digest; false for a null or
// empty manifest. Files are hashed from the last entry to the first and the walk stops at
// the first difference (logged as a warning with the name). A name that would leave the
// folder counts as a difference without touching any file. Logs the outcome and duration.
bool CheckResPathCompleteByManifest(const std::string& resPath, const ProjectManifest* manifest);

// LoadProjectManifest followed by CheckResPathCompleteByManifest.
bool CheckResPathComplete(const std::string& resPath);

}  // namespace zef
