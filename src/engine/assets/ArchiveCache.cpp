/*
 * Keeps archive files on disk, one folder per archive name under Root() and in it one file per
 * version, named by the version's 32 hex digits. ArchiveFolder is the gate for names: every method
 * that touches a folder goes through it, so a bad name throws std::invalid_argument before the
 * disk is reached. There is no index; the folder's contents are what is cached.
 */
#include "engine/assets/ArchiveCache.h"

#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/web/AtomicFile.h"

namespace zef::engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::filesystem::path ArchiveFolder(std::string_view archiveName) {
    if (!ArchiveCache::IsArchiveName(archiveName)) {
        throw std::invalid_argument("not an archive name for the cache: \"" + std::string(archiveName) +
                                    "\"");
    }
    return ArchiveCache::Root() / archiveName;
}

}  // namespace

Hash128 Hash128::Parse(std::string_view hex) {
    Hash128 hash;
    // Text of any other length or with a non-hex character gives the all-zero hash, which
    // isValid() reports as invalid. A pair such as "1f" becomes 1 * 16 + 15 = 31.
    if (hex.size() != 32) return hash;
    for (std::size_t i = 0; i < 16; ++i) {
        const int high = HexDigit(hex[2 * i]);
        const int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return {};
        hash.bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return hash;
}

bool Hash128::isValid() const {
    return *this != Hash128{};
}

std::string Hash128::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

bool ArchiveCache::IsArchiveName(std::string_view archiveName) {
    // Separators would let a name reach into other folders, and a root name such as a drive letter
    // could replace Root() when the paths are joined.
    return !archiveName.empty() && archiveName != "." && archiveName != ".." &&
           archiveName.find_first_of("/\\") == std::string_view::npos &&
           !std::filesystem::path(archiveName).has_root_name();
}

std::filesystem::path ArchiveCache::Root() {
    return std::filesystem::path(Application::persistentDataPath()) / "ArchiveCache";
}

std::optional<std::filesystem::path> ArchiveCache::CachedPath(std::string_view archiveName,
                                                              const Hash128& version) {
    const auto path = ArchiveFolder(archiveName) / version.ToString();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return path;
}

std::vector<Hash128> ArchiveCache::GetCachedVersions(std::string_view archiveName) {
    std::vector<Hash128> versions;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ArchiveFolder(archiveName), error)) {
        const Hash128 version = Hash128::Parse(entry.path().filename().string());
        // Parse also takes capital letters, but CachedPath looks for the lower-case name, so a
        // file counts only when its name is exactly what ToString gives.
        if (version.isValid() && version.ToString() == entry.path().filename().string() &&
            entry.is_regular_file()) {
            versions.push_back(version);
        }
    }
    return versions;
}

std::filesystem::path ArchiveCache::Store(std::string_view archiveName, const Hash128& version,
                                          std::string_view bytes) {
    const auto folder = ArchiveFolder(archiveName);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw std::runtime_error("cannot make the archive cache folder " + folder.string() + ": " +
                                 error.message());
    const auto path = folder / version.ToString();
    WriteFileAtomically(path, bytes);
    return path;
}

bool ArchiveCache::Remove(std::string_view archiveName, const Hash128& version) {
    std::error_code error;
    return std::filesystem::remove(ArchiveFolder(archiveName) / version.ToString(), error);
}

int ArchiveCache::ClearOtherCachedVersions(std::string_view archiveName, const Hash128& keep) {
    int removed = 0;
    // The versions are listed in full before the first removal, so the folder does not change
    // while it is read.
    for (const Hash128& version : GetCachedVersions(archiveName)) {
        if (version != keep && Remove(archiveName, version)) ++removed;
    }
    return removed;
}

bool ArchiveCache::ClearAllCachedVersions(std::string_view archiveName) {
    std::error_code error;
    // On failure remove_all returns the largest count, which is above 0, so the error must be
    // checked as well; a folder that was not there gives 0 and so false.
    return std::filesystem::remove_all(ArchiveFolder(archiveName), error) > 0 && !error;
}

}  // namespace zef::engine
