#include "res/BundleRes.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/app/Application.h"
#include "engine/assets/ArchiveCache.h"
#include "engine/assets/ArchiveWebRequest.h"
#include "engine/assets/AssetArchive.h"
#include "engine/web/WebFacility.h"
#include "engine/web/WebRequestAsyncOperation.h"
#include "res/PackageData.h"
#include "res/ResKitUtil.h"
#include "res/ResManager.h"
#include "util/BuildConfig.h"
#include "util/Log.h"
#include "util/MD5.h"

namespace zef {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kLoadFailed = "[BundleRes] Failed to load asset archive: ";
constexpr std::string_view kRequestFailed = "[BundleRes] Asset archive request did not complete: ";

bool DebugLines() {
    return BuildConfig::Instance()->debug;
}

std::int64_t MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::string ArchivePath(const std::string& name) {
    std::string path = ResKitUtil::BundleName2Url(name);
    if (path.empty()) throw std::runtime_error("the archive name " + name + " leaves the content folder");
    return path;
}

// Every version of an archive is cached under its nick name, whichever file a load reads,
// so asking for one version clears the others. The version is the archive file's digest, so
// only bytes with that digest are cached. Nothing when the name cannot name a cached archive
// or there is no version: the request then goes past the cache.
std::optional<engine::ArchiveCacheKey> CacheKeyOf(const std::string& nickName, const std::string& md5) {
    const engine::Hash128 version = engine::Hash128::Parse(md5);
    if (!version.isValid() || !engine::ArchiveCache::IsArchiveName(nickName)) return std::nullopt;
    engine::ArchiveCache::ClearOtherCachedVersions(nickName, version);
    return engine::ArchiveCacheKey{nickName, version, [digest = version.ToString()](std::string_view bytes) {
                                       return MD5::Digest(bytes) == digest;
                                   }};
}

// The failure to open the archive file at `path`: damaged when the file is there.
LoadFailure ArchiveFault(const std::string& path, std::string message) {
    std::error_code error;
    const bool present =
        !path.empty() && std::filesystem::is_regular_file(engine::Application::LocalPathOf(path), error);
    return {present ? LoadFailureKind::ArchiveDamaged : LoadFailureKind::FileUnreadable, std::move(message)};
}

// One archive request, sent and awaited; `archive` gets what it opened. A failed request is
// logged at info level, because the caller still has another way to the archive.
engine::Routine RequestArchive(std::string url, std::optional<engine::ArchiveCacheKey> key,
                               std::shared_ptr<engine::AssetArchive>& archive) {
    std::shared_ptr<engine::WebRequest> request =
        key ? engine::ArchiveWebRequest::Get(url, std::move(*key), 0) : engine::ArchiveWebRequest::Get(url);
    co_await request->SendWebRequest();
    if (request->result() == engine::WebRequestResult::Success) {
        archive = engine::ArchiveWebRequest::GetContent(*request);
    } else {
        Log::I(request->error());
    }
    request->Dispose();
}

}  // namespace

BundleRes::BundleRes(const AssetUnit& entry)
    : Res(entry.AssetName.value_or(""), entry.NickName.value_or(""), AssetTypeOf<engine::AssetArchive>()),
      mDependResList(entry.Depends),
      mMd5(entry.Md5.value_or("")) {}

BundleRes::BundleRes(std::string bundleName, std::vector<std::string> depends)
    : Res(bundleName, bundleName, AssetTypeOf<engine::AssetArchive>()), mDependResList(std::move(depends)) {}

std::shared_ptr<engine::AssetArchive> BundleRes::Bundle() const {
    return mAsset.As<engine::AssetArchive>();
}

bool BundleRes::UnloadImage(bool flag) {
    if (Bundle()) mUnloadFlag = flag;
    return true;
}

std::string BundleRes::ArchiveUrl(const std::string& path) {
    const bool android = engine::Application::platform() == engine::RuntimePlatform::Android;
    if (android && path.starts_with(ResKitUtil::DefaultABPath())) return path;
    return "file://" + path;
}

std::string BundleRes::HashedName() const {
    std::string name = mFullName;
    if (mAssetName.empty()) return name;
    for (auto at = name.find(mAssetName); at != std::string::npos;
         at = name.find(mAssetName, at + mMd5.size())) {
        name.replace(at, mAssetName.size(), mMd5);
    }
    return name;
}

LoadResult<ResAsset> BundleRes::TryLoadSync() {
    if (!CheckLoadAble()) return Refuse();
    mResState = ResState::Loading;
    const Clock::time_point started = Clock::now();
    std::string path;
    std::shared_ptr<engine::AssetArchive> archive;
    std::optional<LoadFailure> failure;
    try {
        path = ArchivePath(mFullName);
        const std::string url = ArchiveUrl(path);
        if (DebugLines()) Log::I("加载 LoadSync :{0}", url);
        archive = FetchSync(path, url);
        mUnloadFlag = true;
        if (DebugLines())
            Log::I("加载 LoadSync :{0} 总用时是:{1}毫秒", mFullName, MillisecondsSince(started));
    } catch (const std::exception& error) {
        failure = ArchiveFault(path, std::string(kLoadFailed) + mFullName + " Exception:" + error.what());
    }
    if (!failure && archive == nullptr) failure = ArchiveFault(path, std::string(kLoadFailed) + mFullName);
    // Told outside the handler: a listener's own error must reach the caller as it is.
    if (failure) return FailLoad(std::move(*failure));
    mAsset = archive;
    SetState(ResState::Ready);
    return mAsset;
}

std::shared_ptr<engine::AssetArchive> BundleRes::FetchSync(const std::string& path,
                                                           const std::string& url) const {
    std::optional<engine::ArchiveCacheKey> key = CacheKeyOf(mAssetName, mMd5);
    const std::shared_ptr<engine::WebRequest> request =
        key ? engine::ArchiveWebRequest::Get(url, std::move(*key), 0) : engine::ArchiveWebRequest::Get(url);
    request->SendWebRequest();

    // Waiting in place means moving the web facility on ourselves: no frame runs meanwhile.
    const Clock::time_point started = Clock::now();
    engine::WebFacility& web = engine::WebFacility::Instance();
    while (!request->isDone() && MillisecondsSince(started) <= MAX_LOADSYNC_TIME) {
        web.Pump();
        if (!request->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::shared_ptr<engine::AssetArchive> archive = engine::ArchiveWebRequest::GetContent(*request);
    request->Dispose();
    if (archive) return archive;
    // Not fetched in time, or not through the request (a broken cached copy, say): the file
    // itself is the last word.
    return engine::AssetArchive::OpenFromFile(path);
}

void BundleRes::LoadAsync() {
    if (!CheckLoadAble()) return;
    mResState = ResState::Loading;
    ResManager::Instance()->PushIEnumeratorTask(std::static_pointer_cast<Res>(shared_from_this()));
}

engine::Routine BundleRes::DoLoadAsync(std::function<void()> finishCallback) {
    if (FailUnheld()) {
        finishCallback();
        co_return;
    }
    const Clock::time_point started = Clock::now();
    const std::string path = ResKitUtil::BundleName2Url(HashedName());
    const std::string url = ArchiveUrl(path);
    std::shared_ptr<engine::AssetArchive> archive;
    co_await RequestArchive(url, CacheKeyOf(mAssetName, mMd5), archive);
    if (archive == nullptr) co_await RequestArchive(url, std::nullopt, archive);
    if (DebugLines()) Log::W("加载 LoadAsync:{0} 总用时是:{1}毫秒", mFullName, MillisecondsSince(started));
    if (archive == nullptr) {
        FailLoadAsync(ArchiveFault(path, std::string(kRequestFailed) + mFullName));
        finishCallback();
        co_return;
    }
    mAsset = archive;
    SetState(ResState::Ready);
    finishCallback();
}

void BundleRes::OnReleaseRes() {
    if (const std::shared_ptr<engine::AssetArchive> archive = Bundle()) {
        if (DebugLines()) Log::W("释放资源:{0}", mAssetName);
        archive->Unload(mUnloadFlag);
    }
    mAsset = {};
}

}  // namespace zef
