/*
 * Runs one configuration download as a routine: it fills a FileDownloader from the settings and
 * the manifest, waits for it, and turns its outcome into this object's Status. The addresses and
 * the staging path are worked out from the current settings on each call. CopyToCache copies from
 * that staging path, so it belongs after a successful download.
 */
#include "seed/SeedDownload.h"

#include "seed/SeedSystem.h"
#include "seed/SeedTools.h"
#include "seed/detail/SeedWeb.h"

namespace zef::seed {
namespace {

std::string ConfigFile(const SeedSetting& setting) {
    return setting.ConfigFileName + ".json";
}

}  // namespace

// shared_from_this throws unless a shared pointer already owns the object. Run takes its arguments
// by value, so they live in the routine across the wait.
zef::engine::Routine SeedDownload::StartDownload(VersionManifest version, Callback callback) {
    return Run(shared_from_this(), std::move(version), std::move(callback));
}

void SeedDownload::CopyToCache(const std::filesystem::path& path) const {
    FileTool::CopyFile(SavePath(), path);
}

std::string SeedDownload::URL() {
    const SeedSetting& setting = SeedSystem::GetSetting();
    return detail::JoinUrl(setting.Url, ConfigFile(setting));
}

std::string SeedDownload::FallbackUrl() {
    const SeedSetting& setting = SeedSystem::GetSetting();
    return setting.FallbackUrl.empty() ? std::string()
                                       : detail::JoinUrl(setting.FallbackUrl, ConfigFile(setting));
}

std::filesystem::path SeedDownload::SavePath() {
    const SeedSetting& setting = SeedSystem::GetSetting();
    return setting.CachePath() / "DownloadCache" / (setting.SafeConfigFileName() + ".json");
}

zef::engine::Routine SeedDownload::Run(std::shared_ptr<SeedDownload> self, VersionManifest version,
                                       Callback callback) {
    self->Status = SeedDownloadStatus::Downloading;
    auto downloader = std::make_shared<FileDownloader>();
    downloader->MaxRetryTimes = kMaxRetryTimes;
    downloader->MainUrl = URL();
    downloader->FallbackUrl = FallbackUrl();
    downloader->SavePath = SavePath();
    downloader->Md5 = version.md5;
    self->fileDownloader = downloader;
    co_await downloader->DownloadFile(kTimeoutSeconds);
    // Set before the callback, which can therefore rely on IsDone.
    self->Status = downloader->Status == FileDownloader::DownloadStatus::Success ? SeedDownloadStatus::Success
                                                                                 : SeedDownloadStatus::Failed;
    if (callback) callback(*self);
}

}  // namespace zef::seed
