#pragma once
// Files and folders for the scripts, by full path; text is UTF-8. File-system errors (no
// permission, a missing folder for deleteDir, a full disk) are thrown to the caller as
// std::filesystem::filesystem_error or std::runtime_error.
#include <optional>
#include <string>
#include <vector>

namespace zef {

class FileExplore {
  public:
    // Replaces the file's whole text. It is written under a temporary name and renamed over
    // the old file, so the old text stays whole until the new one is.
    static void SaveFile(const std::string& filePath, const std::string& data);
    // The file's whole text; nothing when there is no such file.
    static std::optional<std::string> ReadFile(const std::string& filePath);
    static bool isFileExist(const std::string& filePath);
    static bool isDirExist(const std::string& dirPath);
    // Removes the folder and everything in it; a missing folder is an error.
    static void deleteDir(const std::string& dirPath);
    // Leaves an empty folder there, removing what was in it (parents are made as needed).
    static void createDir(const std::string& dirPath);
    // Paths of the files (folders) directly in `dir`, or with `recurse` anywhere under it, in
    // name order, each as `dir` joined with the name; nothing when `dir` does not exist.
    // Linked folders are listed but not entered.
    static std::optional<std::vector<std::string>> getFiles(const std::string& dir, bool recurse);
    static std::optional<std::vector<std::string>> GetDirs(const std::string& dir, bool recurse);
};

}  // namespace zef
