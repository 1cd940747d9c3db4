#pragma once
// One download of the seed CDN's configuration file into the staging file of the cache
// folder, through a FileDownloader (3 attempts, MD5 checked). Versions makes at most one per
// run; the object must be held by a shared pointer, which the routine keeps for its lifetime.
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/routine/Routine.h"
#include "seed/FileDownloader.h"
#include "seed/Versions.h"

namespace zef::seed {

class SeedDownload : public std::enable_shared_from_this<SeedDownload> {
  public:
    enum class SeedDownloadStatus : std::int32_t { None = 0, Downloading = 1, Success = 2, Failed = 3 };
    using Callback = std::function<void(SeedDownload&)>;

    static constexpr int kTimeoutSeconds = 30;
    static constexpr std::int32_t kMaxRetryTimes = 3;

    // Downloads the configuration that `version` describes (its md5 must match), then calls
    // `callback` with this download.
    zef::engine::Routine StartDownload(VersionManifest version, Callback callback);
    // Copies the staging file to `path` (crash-safe; raises when it cannot).
    void CopyToCache(const std::filesystem::path& path) const;

    bool IsDone() const {
        return Status == SeedDownloadStatus::Success || Status == SeedDownloadStatus::Failed;
    }
    // The downloader's progress; 0 before it exists.
    float Progress() const { return fileDownloader ? fileDownloader->Progress : 0; }
    // The server configuration file, at the main and at the fallback address (empty when
    // no fallback is set), and the staging file, for the settings in force.
    static std::string URL();
    static std::string FallbackUrl();
    static std::filesystem::path SavePath();

    SeedDownloadStatus Status = SeedDownloadStatus::None;
    std::shared_ptr<FileDownloader> fileDownloader;

  private:
    static zef::engine::Routine Run(std::shared_ptr<SeedDownload> self, VersionManifest version,
                                    Callback callback);
};

}  // namespace zef::seed
