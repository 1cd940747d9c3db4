/*
 * Lists, reads, replaces and removes files and folders by going straight to the disk, with no
 * state kept between calls. The two listing methods share one helper and differ only in the kind
 * of entry it keeps. A missing file or folder gives an empty optional when reading or listing,
 * while deleting a missing folder throws.
 */
#include "util/FileExplore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "engine/app/ContainedName.h"
#include "engine/web/AtomicFile.h"

namespace zef {
namespace {

namespace fs = std::filesystem;

enum class Kind { Files, Folders };

std::optional<std::vector<std::string>> List(const std::string& dir, bool recurse, Kind kind) {
    engine::RequireNoNulByte(dir);
    // An absent folder gives no list at all, which callers can tell from the empty list of an
    // empty folder.
    if (!fs::is_directory(dir)) return std::nullopt;
    std::vector<std::string> paths;
    auto keep = [&](const fs::directory_entry& entry) {
        if (kind == Kind::Folders ? entry.is_directory() : entry.is_regular_file()) {
            paths.push_back(entry.path().string());
        }
    };
    if (recurse) {
        for (const auto& entry : fs::recursive_directory_iterator(dir)) keep(entry);
    } else {
        for (const auto& entry : fs::directory_iterator(dir)) keep(entry);
    }
    // Directory iteration has no set order, so whole paths are sorted byte by byte: "a-b" comes
    // before "a/c" because '-' is 45 and '/' is 47.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

void FileExplore::SaveFile(const std::string& filePath, const std::string& data) {
    engine::WriteFileAtomically(filePath, data);
}

std::optional<std::string> FileExplore::ReadFile(const std::string& filePath) {
    engine::RequireNoNulByte(filePath);
    if (!fs::is_regular_file(filePath)) return std::nullopt;
    std::ifstream in(filePath, std::ios::binary);
    // The file was found just above, so failing to open it is an error and not an empty result.
    if (!in) throw std::runtime_error("cannot open " + filePath);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::runtime_error("cannot read " + filePath);
    return text;
}

bool FileExplore::isFileExist(const std::string& filePath) {
    engine::RequireNoNulByte(filePath);
    return fs::is_regular_file(filePath);
}

bool FileExplore::isDirExist(const std::string& dirPath) {
    engine::RequireNoNulByte(dirPath);
    return fs::is_directory(dirPath);
}

void FileExplore::deleteDir(const std::string& dirPath) {
    engine::RequireNoNulByte(dirPath);
    // remove_all accepts a missing path silently and would also delete a plain file, so both are
    // refused first.
    if (!fs::is_directory(dirPath)) {
        throw fs::filesystem_error("deleteDir: no such folder", dirPath,
                                   std::make_error_code(std::errc::no_such_file_or_directory));
    }
    fs::remove_all(dirPath);
}

void FileExplore::createDir(const std::string& dirPath) {
    engine::RequireNoNulByte(dirPath);
    // Only a folder is cleared; a plain file at this path stays and makes create_directories
    // throw.
    if (fs::is_directory(dirPath)) fs::remove_all(dirPath);
    fs::create_directories(dirPath);
}

std::optional<std::vector<std::string>> FileExplore::getFiles(const std::string& dir, bool recurse) {
    return List(dir, recurse, Kind::Files);
}

std::optional<std::vector<std::string>> FileExplore::GetDirs(const std::string& dir, bool recurse) {
    return List(dir, recurse, Kind::Folders);
}

}  // namespace zef
