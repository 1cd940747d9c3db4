#pragma once
// The archive cache: downloaded asset archives kept on disk under the persistent data folder
// ("ArchiveCache/<archive name>/<version hash>"), so a versioned archive web request reads
// the file instead of the network once a version is stored. Archive names are single file
// names (no folder parts, not "." or ".."); others throw std::invalid_argument. A stored file
// is written to a temporary name and renamed into place, so a version is complete or absent.
// Main thread only.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zef::engine {

// A 128-bit version hash, written as 32 hex digits.
struct Hash128 {
    std::array<std::uint8_t, 16> bytes{};

    // The hash of 32 hex digits (either case); all zero (not valid) for any other text.
    static Hash128 Parse(std::string_view hex);
    bool isValid() const;
    std::string ToString() const;  // lower-case hex
    friend bool operator==(const Hash128&, const Hash128&) = default;
};

class ArchiveCache {
  public:
    static std::filesystem::path Root();
    // True for a name the cache can keep versions under.
    static bool IsArchiveName(std::string_view archiveName);

    // The stored file of this version, or nothing.
    static std::optional<std::filesystem::path> CachedPath(std::string_view archiveName,
                                                           const Hash128& version);
    static std::vector<Hash128> GetCachedVersions(std::string_view archiveName);
    // Stores the archive's bytes as this version; throws std::runtime_error when it cannot.
    static std::filesystem::path Store(std::string_view archiveName, const Hash128& version,
                                       std::string_view bytes);
    // Removes one version; true when it was there.
    static bool Remove(std::string_view archiveName, const Hash128& version);
    // Removes every stored version of the archive but `keep`; gives how many went.
    static int ClearOtherCachedVersions(std::string_view archiveName, const Hash128& keep);
    // Removes every stored version of the archive; true when there was any.
    static bool ClearAllCachedVersions(std::string_view archiveName);
};

}  // namespace zef::engine
