/*
 * Loads one asset out of an archive that must already be open. Both the synchronous and the
 * asynchronous path find the archive through LoadedBundle, hold the dependencies while the load
 * runs, and release them before the result is published. They differ for an asset the archive does
 * not hold: TryLoadSync fails the load, while DoLoadAsync records the failure and still ends
 * Ready.
 */
#include "res/AssetRes.h"

#include <utility>

#include "engine/assets/AssetArchive.h"
#include "engine/assets/AssetLoadOperation.h"
#include "res/BundleRes.h"
#include "res/EngineAsset.h"
#include "res/PackageData.h"
#include "res/ResManager.h"
#include "util/BuildConfig.h"
#include "util/Log.h"

namespace zef {

// A missing full or nick name becomes an empty string. The order of Depends matters, because its
// first element is taken as the archive to load from.
AssetRes::AssetRes(const AssetUnit& entry, ResAssetType assetType)
    : Res(entry.AssetName.value_or(""), entry.NickName.value_or(""), std::move(assetType)),
      mBundleArray(entry.Depends) {}

AssetRes::AssetRes(std::string assetName, std::string bundleName, ResAssetType assetType)
    : Res(assetName, assetName, std::move(assetType)), mBundleArray{std::move(bundleName)} {}

// Zero before the archive request exists and again once DoLoadAsync has taken it back; a
// synchronous load makes no request.
float AssetRes::CalculateProgress() const {
    return mBundleRequest ? mBundleRequest->progress() : 0.f;
}

LoadResult<std::shared_ptr<engine::AssetArchive>> AssetRes::LoadedBundle() const {
    const std::string bundleName = BundleName();
    const IResOwner* owner = IResOwner::Current();
    // The cast gives null both for an unknown name and for a resource that is not a BundleRes, so
    // these cases end in the same ArchiveNotLoaded failure as a closed archive.
    const auto* bundle = owner ? dynamic_cast<const BundleRes*>(owner->FindRes(bundleName)) : nullptr;
    std::shared_ptr<engine::AssetArchive> archive = bundle ? bundle->Bundle() : nullptr;
    if (archive == nullptr || archive->isUnloaded()) {
        return LoadFailure{LoadFailureKind::ArchiveNotLoaded,
                           "[AssetRes] The archive of " + mAssetName + " is not loaded: " + bundleName};
    }
    return archive;
}

void AssetRes::LogLoad(std::string_view stage) const {
    if (BuildConfig::Instance()->debug)
        Log::I("[AssetRes] {0} {1} from {2}", stage, mAssetName, BundleName());
}

LoadFailure AssetRes::Failure(LoadFailureKind kind, std::string_view fault) const {
    return {kind,
            "Failed Load Asset:" + mAssetName + (fault.empty() ? "" : " Exception:" + std::string(fault))};
}

LoadFailure AssetRes::NotFoundIn(const engine::AssetArchive& archive) const {
    // Contains looks at the name alone, so a hit here means the asset exists but not as the
    // requested type.
    return Failure(archive.Contains(mAssetName) ? LoadFailureKind::WrongType : LoadFailureKind::AssetMissing);
}

LoadResult<ResAsset> AssetRes::LoadFrom(engine::AssetArchive& archive) const {
    try {
        // An empty result is not an exception; it falls through to NotFoundIn, which works out the
        // reason.
        if (ResAsset asset = ResAssetOf(archive.LoadAsset(mAssetName, mAssetType))) return asset;
    } catch (const std::exception& error) {
        // A damaged entry fails this load only; the archive and its other assets stay usable.
        return Failure(LoadFailureKind::AssetDamaged, error.what());
    }
    return NotFoundIn(archive);
}

LoadResult<ResAsset> AssetRes::TryLoadSync() {
    if (!CheckLoadAble()) return Refuse();
    if (BundleName().empty()) return Refuse("it names no archive");
    const LoadResult<std::shared_ptr<engine::AssetArchive>> archive = LoadedBundle();
    // The state has not been set to Loading yet, so a caller can try again once the archive is
    // open.
    if (!archive) return Record(archive.Failure());
    HoldDependRes();
    mResState = ResState::Loading;
    LogLoad("Loading");
    const LoadResult<ResAsset> loaded = LoadFrom(*archive.Value());
    // LoadFrom turns standard exceptions into failures, so this release matches the hold above
    // whether the load worked or not.
    UnHoldDependRes();
    if (!loaded) return FailLoad(loaded.Failure());
    mAsset = loaded.Value();
    SetState(ResState::Ready);
    return mAsset;
}

void AssetRes::LoadAsync() {
    if (!CheckLoadAble() || BundleName().empty()) return;
    mResState = ResState::Loading;
    // The task gets a shared pointer to this object, not a bare one.
    ResManager::Instance()->PushIEnumeratorTask(std::static_pointer_cast<Res>(shared_from_this()));
}

engine::Routine AssetRes::DoLoadAsync(std::function<void()> finishCallback) {
    // Each way out of this routine calls finishCallback first, failures included; a new early exit
    // must do the same.
    if (FailUnheld()) {
        finishCallback();
        co_return;
    }
    // Kept in the routine's frame across the wait, so the archive object is still there for
    // NotFoundIn afterwards.
    const LoadResult<std::shared_ptr<engine::AssetArchive>> archive = LoadedBundle();
    if (!archive) {
        FailLoadAsync(archive.Failure());
        finishCallback();
        co_return;
    }
    HoldDependRes();
    mResState = ResState::Loading;
    LogLoad("Loading");
    mBundleRequest = archive.Value()->LoadAssetAsync(mAssetName, mAssetType);
    co_await mBundleRequest;
    // Clearing the member ends progress reporting, while the local pointer keeps the finished
    // request alive for reading its error and asset.
    const std::shared_ptr<engine::AssetLoadOperation> request = std::exchange(mBundleRequest, nullptr);
    LogLoad("Loaded");
    UnHoldDependRes();
    if (request->error().empty()) {
        mAsset = ResAssetOf(request->asset());
        if (!mAsset) Record(NotFoundIn(*archive.Value()));
        SetState(ResState::Ready);
    } else {
        FailLoadAsync(Failure(LoadFailureKind::AssetDamaged, request->error()));
    }
    finishCallback();
}

}  // namespace zef
