#include "hotupdate/HotCandyManager.h"

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/assets/ArchiveCache.h"
#include "engine/log/EngineLog.h"
#include "engine/prefs/PlayerPrefs.h"
#include "util/BuildConfig.h"
#include "hotupdate/CandyFiles.h"
#include "hotupdate/ProjectManifest.h"
#include "res/ContentPath.h"
#include "res/ResKitUtil.h"
#include "sdk/SDKBridge.h"
#include "util/Log.h"
#include "util/PerfTool.h"

namespace zef {

namespace {

namespace fs = std::filesystem;
using engine::EngineLog;

// Free storage, in megabytes, below which the device is reported short, and above which a
// download may be moved.
constexpr std::int64_t kReportedShortMB = 300;
constexpr std::int64_t kNeededToMoveMB = 100;

const std::string kConfigFile = std::string(ResConfig::RES_CONFIG_NAME) + ".json";

void Info(std::string_view message) {
    EngineLog::Info(message);
}

SDKBridge& Services() {
    auto bridge = SDKBridge::Instance();
    if (!bridge->nativeManager || !bridge->analyticManager)
        throw std::logic_error("[HotCandy] the platform services are not started (SDKBridge.InitSDK)");
    return *bridge;
}

std::int64_t FreeSpaceMB() {
    return Services().nativeManager->getPhoneFreeSize();
}

void SendEvent(const std::string& eventName, const std::string& data) {
    Services().analyticManager->OnEvent(eventName, data);
}

// Configurations and manifests of downloaded content are outside input: one that does not
// parse counts as missing, so a damaged file can never stop the app from starting.
std::optional<ResConfig> LoadConfig(const std::string& folder) {
    try {
        return ResKitUtil::LoadResConfig(folder);
    } catch (const ResConfigError& error) {
        EngineLog::Warning(Format("[HotCandy] {0}/{1}: {2}", folder, kConfigFile, error.what()));
        return std::nullopt;
    }
}

std::optional<ProjectManifest> LoadManifest(const std::string& folder) {
    try {
        auto manifest = LoadProjectManifest(folder);
        if (manifest) manifest->GetDataDict();  // a repeated name is a broken manifest
        return manifest;
    } catch (const ManifestError& error) {
        EngineLog::Warning(
            Format("[HotCandy] {0}/{1}: {2}", folder, ProjectManifest::FILE_NAME, error.what()));
        return std::nullopt;
    }
}

fs::path InFolder(const std::string& folder, const std::string& name) {
    auto path = CombineContentPath(folder, name);
    if (!path) throw std::logic_error("[HotCandy] a name outside its folder reached the move: " + name);
    return *path;
}

// What moving a download changes: the new manifest's entries that the old one lacks or lists
// with another digest, and the old entries the new manifest no longer names.
struct ChangeList {
    ProjectManifest changed;
    std::vector<std::string> removed;
};

ChangeList Compare(const ProjectManifest& next, const std::optional<ProjectManifest>& old) {
    if (!old) return {next, {}};
    ChangeList changes;
    auto remaining = old->GetDataDict();
    for (const FileData& file : next.DataList) {
        auto found = remaining.find(file.Name);
        bool same = found != remaining.end() && found->second.IsSame(&file);
        if (found != remaining.end()) remaining.erase(found);
        if (!same) changes.changed.DataList.push_back(file);
    }
    for (const FileData& file : old->DataList)
        if (remaining.contains(file.Name)) changes.removed.push_back(file.Name);
    return changes;
}

// The archive cache keys archives by their file name; a replaced archive must not be read
// from an older cached copy.
void ForgetCachedArchive(const std::string& name) {
    const std::string fileName = fs::path(name).filename().string();
    if (fileName.empty() || fileName == "." || fileName == "..") return;
    engine::ArchiveCache::ClearAllCachedVersions(fileName);
}

void MoveChanges(const ChangeList& changes) {
    const std::string candy = ResKitUtil::CandyPath();
    const std::string down = ResKitUtil::CandyDownPath();
    for (const std::string& name : changes.removed) CandyFiles::RemoveFile(InFolder(candy, name));
    for (const FileData& file : changes.changed.DataList) {
        const fs::path target = InFolder(candy, file.Name);
        CandyFiles::CreateFolders(target.parent_path());
        ForgetCachedArchive(file.Name);
        CandyFiles::CopyFile(InFolder(down, file.Name), target);
    }
    // The manifest goes last: until it is in place the folder proves against the old one.
    CandyFiles::CopyFile(InFolder(down, ProjectManifest::FILE_NAME),
                         InFolder(candy, ProjectManifest::FILE_NAME));
}

bool IsCandyUsable(std::int32_t baseCode) {
    const std::string candy = ResKitUtil::CandyPath();
    auto config = LoadConfig(candy);
    if (!config || config->baseCode != baseCode || !config->complete) return false;
    auto manifest = LoadManifest(candy);
    return CheckResPathCompleteByManifest(candy, manifest ? &*manifest : nullptr);
}

bool TimedMove(const std::string& mark, std::int32_t baseCode) {
    PerfTool::MarkStart(mark);
    bool moved = HotCandyManager::TryUseCandyDownRes(baseCode);
    PerfTool::PrintUseTime(mark);
    return moved;
}

// A device that had candy in use which is now broken: with storage short, the broken candy
// goes to make room for the waiting download.
bool Rescue(std::int64_t freeMB, std::int32_t baseCode, const std::string& version) {
    bool rescued = false;
    if (freeMB <= kNeededToMoveMB) {
        fs::remove_all(ResKitUtil::CandyPath());
        if (FreeSpaceMB() > kNeededToMoveMB) {
            rescued = TimedMove("[HotCandy] handle down2", baseCode);
            Info(Format("[HotCandy] handle down result2: {0}", rescued));
        }
    }
    if (rescued) {
        Info("[HotCandy] 抢救成功 " + version);
        return true;
    }
    Info("[HotCandy] 抢救失败 " + version);
    HotCandyManager::isMissCandy = true;
    SendEvent("g_use_candy_error", CandyEventData{"error_candy_version", version}.ToJson());
    return false;
}

bool ChooseCandy() {
    const std::int64_t freeMB = FreeSpaceMB();
    Info(Format("[HotCandy] Free space: {0} M", freeMB));
    if (freeMB < kReportedShortMB) {
        SendEvent("g_not_enoughsize", "");
        Info("[HotCandy] Free space not enough!");
    }
    auto base = ResKitUtil::LoadResConfig();
    if (!base) return false;
    if (freeMB > kNeededToMoveMB) {
        bool moved = TimedMove("[HotCandy] handle down", base->baseCode);
        Info(Format("[HotCandy] handle down result: {0}", moved));
        if (moved) {
            Info(Format("[HotCandy] candy available 1 = {0}", true));
            return true;
        }
    }
    PerfTool::MarkStart("[HotCandy] check candy");
    bool usable = IsCandyUsable(base->baseCode);
    PerfTool::PrintUseTime("[HotCandy] check candy");
    Info(Format("[HotCandy] check candy result: {0}", usable));
    if (usable) {
        Info(Format("[HotCandy] candy available 1 = {0}", true));
        return true;
    }
    const std::string version = HotCandyManager::GetLastUseResVersion();
    if (version.empty()) return false;
    return Rescue(freeMB, base->baseCode, version);
}

}  // namespace

std::string CandyEventData::ToJson() const {
    nlohmann::ordered_json record = {{"msg", msg},
                                     {"g_res_version", g_res_version},
                                     {"g_ad_count", g_ad_count},
                                     {"g_use_seconds", g_use_seconds}};
    return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void HotCandyManager::CheckStartGame() {
    auto build = BuildConfig::Instance();
    PerfTool::SetLogEnable(build->debug);
    const bool useCandy = build->IsHotPkg() && ChooseCandy();
    Info(Format("[HotCandy] candy available 2 = {0}", useCandy));
    ResKitUtil::InitCandyName(useCandy);
}

bool HotCandyManager::TryUseCandyDownRes(std::int32_t baseCode) {
    const std::string candy = ResKitUtil::CandyPath();
    const std::string down = ResKitUtil::CandyDownPath();
    auto config = LoadConfig(down);
    if (!config || config->baseCode != baseCode || !config->complete) return false;
    auto next = LoadManifest(down);
    if (!next) return false;
    const ChangeList changes = Compare(*next, LoadManifest(candy));
    // Only the changed files need to be in the download folder.
    if (!CheckResPathCompleteByManifest(down, &changes.changed)) return false;
    for (const std::string& name : changes.removed)
        if (!engine::IsContainedName(name)) return false;

    const auto start = std::chrono::steady_clock::now();
    CandyEventData record{"success", config->version};
    SendEvent("g_use_candy_start", record.ToJson());
    MoveChanges(changes);
    const bool proven = CheckResPathCompleteByManifest(candy, &*next);
    record.g_ad_count = static_cast<std::int32_t>(next->DataList.size());
    record.g_use_seconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 1000;
    if (!proven) {
        record.msg = "fail";
        SendEvent("g_use_candy_error", record.ToJson());
        return false;
    }
    // The version is stored before the download goes, so a kill while it goes cannot leave
    // proven candy without its version (the rescue needs it).
    UpdateUseResVersion(config->version);
    PerfTool::MarkStart("[HotCandy] delete down");
    CandyFiles::RemoveFolder(down, kConfigFile);
    PerfTool::PrintUseTime("[HotCandy] delete down");
    SendEvent("g_use_candy_ok", record.ToJson());
    return true;
}

std::string HotCandyManager::GetLastUseResVersion() {
    return engine::PlayerPrefs::GetString(KEY_NOW_CANDY_VERSION);
}

bool HotCandyManager::UpdateUseResVersion(const std::string& resVersion) {
    if (resVersion == GetLastUseResVersion()) return false;
    engine::PlayerPrefs::SetString(KEY_NOW_CANDY_VERSION, resVersion);
    engine::PlayerPrefs::Save();
    return true;
}

bool HotCandyManager::IsFreeSizeEnough() {
    const std::int64_t freeMB = FreeSpaceMB();
    Log::I("** 可用空间为: {0} M", freeMB);
    return freeMB > kReportedShortMB;
}

}  // namespace zef
