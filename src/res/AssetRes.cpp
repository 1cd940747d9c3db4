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

AssetRes::AssetRes(const AssetUnit& entry, ResAssetType assetType)
    : Res(entry.AssetName.value_or(""), entry.NickName.value_or(""), std::move(assetType)),
      mBundleArray(entry.Depends) {}

AssetRes::AssetRes(std::string assetName, std::string bundleName, ResAssetType assetType)
    : Res(assetName, assetName, std::move(assetType)), mBundleArray{std::move(bundleName)} {}

float AssetRes::CalculateProgress() const {
    return mBundleRequest ? mBundleRequest->progress() : 0.f;
}

std::shared_ptr<engine::AssetArchive> AssetRes::LoadedBundle() const {
    const std::string bundleName = BundleName();
    const IResOwner* owner = IResOwner::Current();
    const auto* bundle = owner ? dynamic_cast<const BundleRes*>(owner->FindRes(bundleName)) : nullptr;
    std::shared_ptr<engine::AssetArchive> archive = bundle ? bundle->Bundle() : nullptr;
    if (archive == nullptr || archive->isUnloaded()) {
        Log::E("[AssetRes] The archive of " + mAssetName + " is not loaded: " + bundleName);
        return nullptr;
    }
    return archive;
}

void AssetRes::LogLoad(std::string_view stage) const {
    if (BuildConfig::Instance()->debug)
        Log::I("[AssetRes] {0} {1} from {2}", stage, mAssetName, BundleName());
}

void AssetRes::FailLoad(const std::string& fault) {
    Log::E("Failed Load Asset:" + mAssetName + (fault.empty() ? "" : " Exception:" + fault));
    OnResLoadFaild();
}

bool AssetRes::LoadSync() {
    if (!CheckLoadAble() || BundleName().empty()) return false;
    const std::shared_ptr<engine::AssetArchive> archive = LoadedBundle();
    if (archive == nullptr) return false;
    HoldDependRes();
    mResState = ResState::Loading;
    LogLoad("Loading");
    ResAsset asset;
    std::string fault;
    try {
        asset = ResAssetOf(archive->LoadAsset(mAssetName, mAssetType));
    } catch (const std::exception& error) {
        // A damaged entry fails this load only; the archive and its other assets stay usable.
        fault = error.what();
    }
    UnHoldDependRes();
    if (!asset) {
        FailLoad(fault);
        return false;
    }
    mAsset = std::move(asset);
    SetState(ResState::Ready);
    return true;
}

void AssetRes::LoadAsync() {
    if (!CheckLoadAble() || BundleName().empty()) return;
    mResState = ResState::Loading;
    ResManager::Instance()->PushIEnumeratorTask(std::static_pointer_cast<Res>(shared_from_this()));
}

engine::Routine AssetRes::DoLoadAsync(std::function<void()> finishCallback) {
    if (mRefCount <= 0) {
        OnResLoadFaild();
        finishCallback();
        co_return;
    }
    const std::shared_ptr<engine::AssetArchive> archive = LoadedBundle();
    if (archive == nullptr) {
        OnResLoadFaild();
        finishCallback();
        co_return;
    }
    HoldDependRes();
    mResState = ResState::Loading;
    LogLoad("Loading");
    mBundleRequest = archive->LoadAssetAsync(mAssetName, mAssetType);
    co_await mBundleRequest;
    const std::shared_ptr<engine::AssetLoadOperation> request = std::exchange(mBundleRequest, nullptr);
    LogLoad("Loaded");
    UnHoldDependRes();
    if (request->error().empty()) {
        mAsset = ResAssetOf(request->asset());
        SetState(ResState::Ready);
    } else {
        FailLoad(request->error());
    }
    finishCallback();
}

}  // namespace zef
