#pragma once
// Which seed configuration is in force: Versions compares the cached download's version
// with the packaged one at start-up (the cache wins when it is at least as new). Then it asks
// the seed CDN for its version once per run and, when the server has a newer configuration
// with other content, downloads it into the cache, where it takes effect at the next start.
// Owned by SeedSystem; read by the configuration model. Its routines run on the settings
// component and call back into this object, so it must outlive them.
#include <compare>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zef::seed {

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

class SeedDownload;
class VersionRequest;
using SeedDownloadPtr = std::shared_ptr<SeedDownload>;
using VersionRequestPtr = std::shared_ptr<VersionRequest>;

class Versions {
  public:
    Versions();

    // Reads the cached and the packaged version files and keeps the cache only when it is
    // not older. A missing or broken file counts as absent (a broken one is logged).
    void Init();

    // Starts the version request unless it was already sent this run; its end leads to
    // DownloadSeedConfig.
    void RequestServerVersion();
    // Starts the download when the server's version is higher than the one in force, its md5
    // differs and no download was made this run.
    void DownloadSeedConfig();

    bool IsPackage() const { return !CacheVeirsion.has_value(); }
    // The version in force: the cache's, else the package's (none when both are absent).
    const std::optional<VersionManifest>& Veirsion() const {
        return CacheVeirsion ? CacheVeirsion : PackageVeirsion;
    }

    static std::filesystem::path SeedCachePath();
    static std::filesystem::path VersionCachePath();

    std::optional<VersionManifest> CacheVeirsion;
    std::optional<VersionManifest> PackageVeirsion;
    SeedDownloadPtr SeedDownload;      // none until a download starts
    VersionRequestPtr VersionRequest;  // made with this object, sent at most once

  private:
    // Stores a successful download in the cache.
    void OnDownloadEnd(const zef::seed::SeedDownload& download);
};

}  // namespace zef::seed
