#include "res/ResourcesRes.h"

#include "engine/assets/Resources.h"
#include "res/ResManager.h"

namespace zef {

namespace {
constexpr std::size_t kRouteNameLength = 10;  // "resources:"

bool IsTextOrAnyType(const ResAssetType& assetType) {
    return !assetType || *assetType == AssetTypeOf<engine::TextAsset>();
}

}  // namespace

ResourcesRes::ResourcesRes(std::string name, ResAssetType assetType)
    : Res(name, name.starts_with(RouteName) ? name.substr(kRouteNameLength) : name, std::move(assetType)) {}

ResAsset ResourcesRes::LoadFromResources() const {
    // The built-in folder holds text assets; a load typed as anything else finds nothing.
    if (!IsTextOrAnyType(mAssetType)) return {};
    return engine::Resources::LoadText(mAssetName);
}

LoadFailure ResourcesRes::NotFound() const {
    return {IsTextOrAnyType(mAssetType) ? LoadFailureKind::AssetMissing : LoadFailureKind::WrongType,
            "Failed to Load Asset From Resources:" + mAssetName};
}

LoadResult<ResAsset> ResourcesRes::TryLoadSync() {
    if (!CheckLoadAble()) return Refuse();
    if (mAssetName.empty()) return Refuse("it names no asset");
    mResState = ResState::Loading;
    mAsset = LoadFromResources();
    if (!mAsset) return FailLoad(NotFound());
    SetState(ResState::Ready);
    return mAsset;
}

void ResourcesRes::LoadAsync() {
    if (!CheckLoadAble() || mAssetName.empty()) return;
    mResState = ResState::Loading;
    ResManager::Instance()->PushIEnumeratorTask(std::static_pointer_cast<Res>(shared_from_this()));
}

engine::Routine ResourcesRes::DoLoadAsync(std::function<void()> finishCallback) {
    if (FailUnheld()) {
        finishCallback();
        co_return;
    }
    // The folder is read on a later frame, as an engine request would complete.
    mLoadPending = true;
    co_await engine::NextFrame{};
    mLoadPending = false;
    mAsset = LoadFromResources();
    if (!mAsset) Record(NotFound());
    SetState(ResState::Ready);
    finishCallback();
}

void ResourcesRes::OnReleaseRes() {
    // Text assets are shared: dropping our hold is the unload; the bytes go with the last holder.
    mAsset = {};
}

}  // namespace zef
