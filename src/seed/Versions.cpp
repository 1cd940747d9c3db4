/*
 * Chooses between cached and packaged seeds, then looks for newer ones on the server. Init must
 * run first, because the later comparison reads the version it settled on. From there control
 * passes through callbacks: the version request ends in DownloadSeedConfig, and the download ends
 * in OnDownloadEnd, which writes the cache files. Only Init sets CacheVeirsion, so a stored
 * download does not change the version in force during the same run.
 */
#include "seed/Versions.h"

#include <charconv>

#include "lua/LuaError.h"
#include "seed/SeedDownload.h"
#include "seed/SeedSystem.h"
#include "seed/SeedTools.h"
#include "seed/VersionRequest.h"
#include "seed/detail/Json.h"

namespace zef::seed {
namespace {

constexpr std::string_view kManifest = "seed version file";

using RequestStatus = VersionRequest::VersionRequestStatus;
using DownloadStatus = SeedDownload::SeedDownloadStatus;

// A missing file gives none silently, while an unreadable one throws and is logged; the caller
// sees both as no cache.
std::optional<VersionManifest> LoadCachedManifest() {
    try {
        return SerializeTool::LoadJson<VersionManifest>(Versions::VersionCachePath());
    } catch (const std::exception& error) {
        Log::Error("[Versions] cached version file unreadable: {0}", error.what());
        return std::nullopt;
    }
}

std::optional<VersionManifest> LoadPackagedManifest() {
    try {
        // The packaged file is asked for by its bare name, whereas the cache path and the server
        // URL append ".json".
        return SerializeTool::FromJson<VersionManifest>(
            SeedSystem::LoadTextFile(SeedSystem::GetSetting().VersionFileName));
    } catch (const zef::lua::LuaLimitError&) {
        throw;  // not a fault of the file: the scripts hit a limit, and the start-up stops
    } catch (const std::exception& error) {
        Log::Error("[Versions] packaged version file unreadable: {0}", error.what());
        return std::nullopt;
    }
}

std::string VersionText(const std::optional<VersionManifest>& manifest) {
    return manifest ? manifest->version : std::string();
}

}  // namespace

// Splits at the dots and reads each part as a number: "1.10.3" gives {1, 10, 3}. Numbers are
// needed because as text "1.10" would sort below "1.9".
std::optional<std::vector<std::int32_t>> VersionManifest::ParseVersion(std::string_view version) {
    std::vector<std::int32_t> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = version.find('.', start);
        const std::string_view part =
            version.substr(start, dot == std::string_view::npos ? version.npos : dot - start);
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars accepts a minus sign and stops quietly at the first non-digit, so both are
        // checked here. This refuses "1..2", "1.-2", "1.3a" and a part such as 2147483648, which
        // does not fit 32 bits.
        if (part.empty() || part[0] == '-' || error != std::errc{} || end != part.data() + part.size()) {
            return std::nullopt;
        }
        parts.push_back(value);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    return parts;
}

// Vectors compare element by element, so {1, 9} is below {1, 10}. The md5 plays no part: two
// manifests with the same number are equal even if their content differs.
std::strong_ordering operator<=>(const VersionManifest& left, const VersionManifest& right) {
    // Manifests are checked when read; an unreadable number orders below every version.
    const auto leftParts = VersionManifest::ParseVersion(left.version).value_or(std::vector<std::int32_t>{});
    const auto rightParts =
        VersionManifest::ParseVersion(right.version).value_or(std::vector<std::int32_t>{});
    return leftParts <=> rightParts;
}

std::string ToJsonText(const VersionManifest& manifest) {
    detail::Json json;
    json["md5"] = manifest.md5;
    json["version"] = manifest.version;
    return detail::Compact(json);
}

void FromJsonText(std::string_view text, VersionManifest& manifest) {
    const detail::Json json = detail::ParseJson(text, kManifest);
    detail::RequireObject(json, kManifest);
    manifest.md5 = detail::ReadString(json, "md5", kManifest);
    manifest.version = detail::ReadString(json, "version", kManifest);
    // A missing member is read as empty text, so a file without a version is refused here, while
    // one without an md5 is accepted.
    if (!VersionManifest::ParseVersion(manifest.version)) {
        throw SerializeError(std::string(kManifest) + ": \"" + manifest.version +
                             "\" is not a version number");
    }
}

// The member VersionRequest hides the class of the same name inside Versions, so the class has to
// be written with its namespace.
Versions::Versions() : VersionRequest(std::make_shared<zef::seed::VersionRequest>()) {}

void Versions::Init() {
    Log::Info("[Versions] 开始初始化");
    CacheVeirsion = LoadCachedManifest();
    PackageVeirsion = LoadPackagedManifest();
    Log::Info("[Versions] 包内版本是:{0} 缓存版本是:{1}", VersionText(PackageVeirsion),
              VersionText(CacheVeirsion));
    // Equal versions keep the cache. With 1.2.0 cached and 1.3.0 packaged the cache is dropped,
    // and Veirsion() then gives 1.3.0. Only the value in memory is cleared; the cache files stay
    // on disk.
    if (CacheVeirsion && PackageVeirsion && *CacheVeirsion < *PackageVeirsion) {
        CacheVeirsion.reset();
        Log::Info("[Versions] 包内版本高 走包内的种子");
    }
}

void Versions::RequestServerVersion() {
    // Any status but None stops here, Failed included, so a failed request is not repeated in the
    // same run.
    if (VersionRequest->Status != RequestStatus::None) return;
    Log::Info("[Versions] 开始请求服务器种子Version");
    SeedSystem::StartRoutine(
        VersionRequest->SendRequest([this](const zef::seed::VersionRequest& request) {
            if (request.Status == RequestStatus::Success) {
                Log::Info("[Versions] 请求结成功 服务器版本是: " + VersionText(request.Virsion));
            } else {
                Log::Info("[Versions] 请求结失败 " + request.Error);
            }
            // Runs after a failure as well; DownloadSeedConfig checks the status itself and
            // returns.
            DownloadSeedConfig();
        }));
}

void Versions::DownloadSeedConfig() {
    if (VersionRequest->Status != RequestStatus::Success) return;
    // A server file that was no version file has been logged when it was read.
    if (!VersionRequest->Virsion) return;
    const VersionManifest& server = *VersionRequest->Virsion;
    // Without a readable local version any server version counts as newer.
    const std::optional<VersionManifest>& local = Veirsion();
    // With 1.4.0 in force, a server at 1.4.0 or lower ends here and 1.4.1 goes on. Nothing in this
    // class clears SeedDownload, so even a failed download blocks a second one.
    if ((local && *local >= server) || SeedDownload) return;
    // Nothing is stored in this case, so the local number stays behind the server's and the next
    // run arrives here again.
    if (local && local->md5 == server.md5) {
        Log::Info("[Versions] 服务器虽然版本号大但是种子内容是一样的");
        return;
    }
    Log::Info("[Versions] 开始下载服务器种子");
    SeedDownload = std::make_shared<zef::seed::SeedDownload>();
    SeedSystem::StartRoutine(SeedDownload->StartDownload(
        server, [this](const zef::seed::SeedDownload& download) { OnDownloadEnd(download); }));
}

void Versions::OnDownloadEnd(const zef::seed::SeedDownload& download) {
    if (download.Status != DownloadStatus::Success) {
        Log::Info("[Versions] 服务器种子下载失败");
        return;
    }
    Log::Info("[Versions] 服务器种子下载成功");
    try {
        // The configuration goes in before the version that names it: if the version went
        // first, a crash or a failed copy would leave the old seeds under the new version,
        // and no later run would download them again.
        download.CopyToCache(SeedCachePath());
        SerializeTool::SaveJson(*VersionRequest->Virsion, VersionCachePath());
    } catch (const std::exception& error) {
        Log::Error("[Versions] the downloaded seeds could not be stored: {0}", error.what());
    }
}

// Init's choice and OnDownloadEnd's write depend on the seeds and the version file staying a pair,
// so both paths are built from the same settings and folder.
std::filesystem::path Versions::SeedCachePath() {
    const SeedSetting& setting = SeedSystem::GetSetting();
    return setting.CachePath() / (setting.SafeConfigFileName() + ".json");
}

std::filesystem::path Versions::VersionCachePath() {
    const SeedSetting& setting = SeedSystem::GetSetting();
    return setting.CachePath() / (setting.SafeVersionFileName() + ".json");
}

}  // namespace zef::seed
