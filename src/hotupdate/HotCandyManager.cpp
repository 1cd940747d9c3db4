#include "hotupdate/HotCandyManager.h"

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_set>
#include <stdexcept>
#include <vector>

#include "engine/assets/ArchiveCache.h"
#include "engine/log/EngineLog.h"
#include "engine/prefs/PlayerPrefs.h"
#include "util/BuildConfig.h"
#include "hotupdate/CandyFiles.h"
#include "hotupdate/ManifestSignature.h"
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

bool Exists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// What moving a download changes: the new manifest's entries that the old one lacks or lists
// with another digest, and the old entries the new manifest no longer names.
struct ChangeList {
    ProjectManifest changed;
    std::vector<std::string> removed;

    bool Empty() const { return changed.DataList.empty() && removed.empty(); }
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

// A complete download of this app's content base, with what moving it would change.
struct MovePlan {
    ResConfig config;
    ProjectManifest next;
    ChangeList changes;
};

// Why a download in the download folder is not taken, said once per start in one line.
std::nullopt_t Refuse(const std::string& reason) {
    Info("[HotCandy] download not taken: " + reason);
    return std::nullopt;
}

const FileData* FirstNameOutside(const ProjectManifest& manifest) {
    for (const FileData& file : manifest.DataList)
        if (!engine::IsContainedName(file.Name)) return &file;
    return nullptr;
}

// Why the manifest of `folder` is not signed by the build's key; nothing when it is, or when
// the build carries no key.
std::optional<std::string> UnsignedBy(const std::string& folder) {
    const std::string& key = BuildConfig::Instance()->updatePublicKey;
    if (key.empty()) return std::nullopt;
    return SignatureRefusal(folder, key);
}

std::optional<MovePlan> PlanMove(std::int32_t baseCode) {
    const std::string down = ResKitUtil::CandyDownPath();
    if (!Exists(down)) return std::nullopt;
    auto config = LoadConfig(down);
    if (!config) return Refuse(kConfigFile + " is missing (the download is not finished)");
    if (config->baseCode != baseCode)
        return Refuse(Format("{0} is for base code {1}, the app's is {2}", config->version, config->baseCode,
                             baseCode));
    if (!config->complete) return Refuse(config->version + " is marked not complete");
    auto next = LoadManifest(down);
    if (!next) return Refuse(config->version + " has no readable " + ProjectManifest::FILE_NAME);
    if (const FileData* outside = FirstNameOutside(*next))
        return Refuse(config->version + "'s manifest names " + outside->Name + " outside the folder");
    if (auto unsigned_ = UnsignedBy(down)) {
        SendEvent("g_use_candy_error", CandyEventData{"fail", config->version}.ToJson());
        return Refuse(config->version + ": " + *unsigned_);
    }
    auto old = LoadManifest(ResKitUtil::CandyPath());
    for (const FileData& file : old ? old->DataList : std::vector<FileData>{})
        if (!engine::IsContainedName(file.Name))
            return Refuse("the candy's manifest names " + file.Name + " outside the folder");
    MovePlan plan{*config, *next, Compare(*next, old)};
    // Only the changed files need to be in the download folder. A candy that already holds
    // the whole download (a move cut short after its manifest was copied) needs nothing.
    if (!plan.changes.changed.DataList.empty() && !CheckResPathCompleteByManifest(down, &plan.changes.changed))
        return Refuse(config->version + " lacks files it must bring, or they do not match its manifest");
    return plan;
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
    CandyFiles::CopyBatch copies;
    for (const FileData& file : changes.changed.DataList) {
        const fs::path target = InFolder(candy, file.Name);
        CandyFiles::CreateFolders(target.parent_path());
        ForgetCachedArchive(file.Name);
        copies.Add(InFolder(down, file.Name), target);
    }
    copies.Commit();
    // The manifest goes last: until it is in place the folder proves against the old one.
    // Its signature goes just before it (a candy between the two fails its signature).
    if (Exists(InFolder(down, ManifestSigner::SIGNATURE_FILE)))
        CandyFiles::CopyFile(InFolder(down, ManifestSigner::SIGNATURE_FILE),
                             InFolder(candy, ManifestSigner::SIGNATURE_FILE));
    CandyFiles::CopyFile(InFolder(down, ProjectManifest::FILE_NAME),
                         InFolder(candy, ProjectManifest::FILE_NAME));
}

// The candy's refusal, or nothing when it is usable.
std::optional<std::string> CandyRefusal(std::int32_t baseCode) {
    const std::string candy = ResKitUtil::CandyPath();
    auto config = LoadConfig(candy);
    if (!config) return kConfigFile + " is missing";
    if (config->baseCode != baseCode)
        return Format("{0} is for base code {1}, the app's is {2}", config->version, config->baseCode, baseCode);
    if (!config->complete) return config->version + " is marked not complete";
    if (auto unsigned_ = UnsignedBy(candy)) {
        SendEvent("g_use_candy_error", CandyEventData{"fail", config->version}.ToJson());
        return config->version + ": " + *unsigned_;
    }
    auto manifest = LoadManifest(candy);
    if (!CheckResPathCompleteByManifest(candy, manifest ? &*manifest : nullptr))
        return config->version + " does not match its manifest";
    return std::nullopt;
}

bool TimedMove(const std::string& mark, std::int32_t baseCode) {
    PerfTool::MarkStart(mark);
    bool moved = HotCandyManager::TryUseCandyDownRes(baseCode);
    PerfTool::PrintUseTime(mark);
    return moved;
}

// A download made against the candy holds only the files that differ from it; it is moved
// later only as long as the candy keeps the others.
bool DownloadNeedsCandy(std::int32_t baseCode) {
    const std::string down = ResKitUtil::CandyDownPath();
    auto config = LoadConfig(down);
    if (!config || config->baseCode != baseCode || !config->complete) return false;
    auto next = LoadManifest(down);
    if (!next) return false;
    return Compare(*next, LoadManifest(ResKitUtil::CandyPath())).changed.DataList.size() < next->DataList.size();
}

// Removing a folder must never stop a start: what stays is logged and tried again next time.
void RemoveAllLogged(const std::string& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
    if (error) EngineLog::Warning(Format("[HotCandy] cannot remove {0}: {1}", folder, error.message()));
}

// A device that had candy in use which is now broken: with storage short, the broken candy
// goes to make room for the waiting download, unless that download needs the candy's files.
bool Rescue(std::int64_t freeMB, std::int32_t baseCode, const std::string& version) {
    bool rescued = false;
    if (freeMB <= kNeededToMoveMB && DownloadNeedsCandy(baseCode)) {
        Info("[HotCandy] the broken candy is kept: the waiting download needs files it holds");
    } else if (freeMB <= kNeededToMoveMB) {
        RemoveAllLogged(ResKitUtil::CandyPath());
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

// A download the candy already holds whole costs no storage to finish: the start stores its
// version and removes it even when storage is short.
bool DownloadIsInPlace(std::int32_t baseCode) {
    const std::string down = ResKitUtil::CandyDownPath();
    auto config = LoadConfig(down);
    auto next = LoadManifest(down);
    return config && config->baseCode == baseCode && config->complete && next &&
           Compare(*next, LoadManifest(ResKitUtil::CandyPath())).Empty();
}

std::unordered_set<std::string> NamesOf(const std::optional<ProjectManifest>& manifest) {
    std::unordered_set<std::string> names{ProjectManifest::FILE_NAME, ManifestSigner::SIGNATURE_FILE, kConfigFile};
    for (const FileData& file : manifest ? manifest->DataList : std::vector<FileData>{}) names.insert(file.Name);
    return names;
}

// Why the download folder can never be moved, or nothing while it may still be: one for
// another content base, or one whose configuration is gone (the move removes it first, so
// this is a removal cut short) and whose manifest is missing or already the candy's.
std::optional<std::string> DeadDownload(std::int32_t baseCode, const std::optional<ProjectManifest>& next,
                                        const std::optional<ProjectManifest>& candy) {
    const std::string down = ResKitUtil::CandyDownPath();
    if (!Exists(down)) return std::nullopt;
    if (auto config = LoadConfig(down))
        return config->baseCode == baseCode ? std::nullopt
                                            : std::optional(Format("it is for base code {0}", config->baseCode));
    if (!next) return "it has neither a configuration nor a manifest";
    if (candy && Compare(*next, candy).Empty()) return "the candy holds it already";
    return std::nullopt;
}

// What kills leave behind: temporary files of copies, and download folders that can no
// longer be moved. A download still being fetched is kept.
void ClearDebris(std::int32_t baseCode) {
    const std::string candy = ResKitUtil::CandyPath();
    const std::string down = ResKitUtil::CandyDownPath();
    const auto candyManifest = LoadManifest(candy);
    const auto downManifest = LoadManifest(down);
    auto names = NamesOf(candyManifest);
    names.merge(NamesOf(downManifest));
    const int temporary = CandyFiles::RemoveTemporaryFiles(candy, names) + CandyFiles::RemoveTemporaryFiles(down, names);
    if (temporary > 0) Info(Format("[HotCandy] removed {0} temporary files a stopped move left", temporary));
    if (auto dead = DeadDownload(baseCode, downManifest, candyManifest)) {
        Info("[HotCandy] removed the download folder: " + *dead);
        RemoveAllLogged(down);
    }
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
    ClearDebris(base->baseCode);
    if (freeMB > kNeededToMoveMB || DownloadIsInPlace(base->baseCode)) {
        bool moved = TimedMove("[HotCandy] handle down", base->baseCode);
        Info(Format("[HotCandy] handle down result: {0}", moved));
        if (moved) {
            Info(Format("[HotCandy] candy available 1 = {0}", true));
            return true;
        }
    } else if (Exists(ResKitUtil::CandyDownPath())) {
        Info(Format("[HotCandy] download not taken: moving it needs more than {0} M free", kNeededToMoveMB));
    }
    PerfTool::MarkStart("[HotCandy] check candy");
    const std::optional<std::string> refusal = CandyRefusal(base->baseCode);
    PerfTool::PrintUseTime("[HotCandy] check candy");
    if (refusal && Exists(ResKitUtil::CandyPath())) Info("[HotCandy] candy not used: " + *refusal);
    Info(Format("[HotCandy] check candy result: {0}", !refusal));
    if (!refusal) {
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
    std::optional<MovePlan> plan = PlanMove(baseCode);
    if (!plan) return false;
    const auto start = std::chrono::steady_clock::now();
    CandyEventData record{"success", plan->config.version};
    SendEvent("g_use_candy_start", record.ToJson());
    bool proven = false;
    try {
        MoveChanges(plan->changes);
        proven = CheckResPathCompleteByManifest(ResKitUtil::CandyPath(), &plan->next);
    } catch (const std::runtime_error& error) {
        // A full disk or a file where a folder must go: the candy that still proves (or the
        // shipped content) runs, and the download stays for a start with more room.
        EngineLog::Warning(Format("[HotCandy] the move of {0} stopped: {1}", plan->config.version, error.what()));
    }
    record.g_ad_count = static_cast<std::int32_t>(plan->next.DataList.size());
    record.g_use_seconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 1000;
    if (!proven) {
        record.msg = "fail";
        SendEvent("g_use_candy_error", record.ToJson());
        return false;
    }
    // The version is stored before the download goes, so a kill while it goes cannot leave
    // proven candy without its version (the rescue needs it).
    UpdateUseResVersion(plan->config.version);
    PerfTool::MarkStart("[HotCandy] delete down");
    try {
        CandyFiles::RemoveFolder(ResKitUtil::CandyDownPath(), {kConfigFile, ProjectManifest::FILE_NAME});
    } catch (const std::runtime_error& error) {
        // The candy is proven and in use; the next start finds the rest and removes it.
        EngineLog::Warning(Format("[HotCandy] cannot remove the moved download: {0}", error.what()));
    }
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
