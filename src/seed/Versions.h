#pragma once
// Which seed configuration is in force: Versions compares the cached download's version
// with the packaged one at start-up (the cache wins when it is at least as new). Owned by
// SeedSystem; read by the configuration model.
#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SolitaireSeed {

// A version file: the configuration's MD5 and its dotted version number.
struct VersionManifest {
    std::string md5;
    std::string version;

    // By version number, part by part; a missing part is lower than any value
    // (1.2 < 1.2.0 < 1.2.0.0).
    friend std::strong_ordering operator<=>(const VersionManifest& left, const VersionManifest& right);
    friend bool operator==(const VersionManifest& left, const VersionManifest& right) {
        return (left <=> right) == 0;
    }

    // Two to four dot-separated non-negative decimal integers; none otherwise.
    static std::optional<std::vector<std::int32_t>> ParseVersion(std::string_view version);
};

// Compact, "md5" first. Reading raises SerializeError for bad JSON, a member of another type
// or a version that is not two to four numbers.
std::string ToJsonText(const VersionManifest& manifest);
void FromJsonText(std::string_view text, VersionManifest& manifest);

class Versions {
  public:
    // Reads the cached and the packaged version files and keeps the cache only when it is
    // not older. A missing or broken file counts as absent (a broken one is logged).
    void Init();

    bool IsPackage() const { return !CacheVeirsion.has_value(); }
    // The version in force: the cache's, else the package's (none when both are absent).
    const std::optional<VersionManifest>& Veirsion() const {
        return CacheVeirsion ? CacheVeirsion : PackageVeirsion;
    }

    static std::filesystem::path SeedCachePath();
    static std::filesystem::path VersionCachePath();

    std::optional<VersionManifest> CacheVeirsion;
    std::optional<VersionManifest> PackageVeirsion;
};

}  // namespace SolitaireSeed
