#include "res/ResourcesRes.h"

#include "engine/assets/Resources.h"
#include "res/ResManager.h"
#include "util/Log.h"

namespace zef {

namespace {
constexpr std::size_t kRouteNameLength = 10;  // "resources:"
}

ResourcesRes::ResourcesRes(std::string name, ResAssetType assetType)
    : Res(name, name.starts_with(RouteName) ? name.substr(kRouteNameLength) : name, std::move(assetType)) {}

ResAsset ResourcesRes::LoadFromResources() const {
    // The built-in folder holds text assets; a load typed as anything else finds nothing.
    if (mAssetType && *mAssetType != AssetTypeOf<engine::TextAsset>()) return {};
    return engine::Resources::LoadText(mAssetName);
}

bool ResourcesRes::LoadSync() {
    if (!CheckLoadAble() || mAssetName.empty()) return false;
    mResState = ResState::Loading;
    mAsset = LoadFromResources();
    if (!mAsset) {
        Log::E("Failed to Load Asset From Resources:" + mAssetName);
        OnResLoadFaild();
        return false;
    }
    SetState(ResState::Ready);
    return true;
}

void ResourcesRes::LoadAsync() {
    if (!CheckLoadAble() || mAssetName.empty()) return;
    mResState = ResState::Loading;
    ResManager::Instance()->PushIEnumeratorTask(std::static_pointer_cast<Res>(shared_from_this()));
}

engine::Routine ResourcesRes::DoLoadAsync(std::function<void()> finishCallback) {
    if (mRefCount <= 0) {
        OnResLoadFaild();
        finishCallback();
        co_return;
    }
    // The folder is read on a later frame, as an engine request would complete.
    mLoadPending = true;
    co_await engine::NextFrame{};
    mLoadPending = false;
    mAsset = LoadFromResources();
    SetState(ResState::Ready);
    finishCallback();
}

void ResourcesRes::OnReleaseRes() {
    // Text assets are shared: dropping our hold is the unload; the bytes go with the last holder.
    mAsset = {};
}

}  // namespace zef
