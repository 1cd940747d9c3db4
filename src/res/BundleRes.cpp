#include "res/BundleRes.h"

#include "res/PackageData.h"
#include "res/ResManager.h"
#include "util/Log.h"

namespace zef {

BundleRes::BundleRes(const AssetUnit& entry)
    : Res(entry.AssetName.value_or(""), entry.NickName.value_or(""), std::nullopt),
      mDependResList(entry.Depends),
      mMd5(entry.Md5.value_or("")) {}

BundleRes::BundleRes(std::string bundleName, std::vector<std::string> depends)
    : Res(bundleName, bundleName, std::nullopt), mDependResList(std::move(depends)) {}

bool BundleRes::UnloadImage(bool flag) {
    if (mAsset) mUnloadFlag = flag;
    return true;
}

bool BundleRes::LoadSync() {
    if (!CheckLoadAble()) return false;
    mResState = ResState::Loading;
    Log::E("Failed to load asset archive (archives are not in this build): " + mFullName);
    OnResLoadFaild();
    return false;
}

void BundleRes::LoadAsync() {
    if (!CheckLoadAble()) return;
    mResState = ResState::Loading;
    ResManager::Instance()->PushIEnumeratorTask(std::static_pointer_cast<Res>(shared_from_this()));
}

engine::Routine BundleRes::DoLoadAsync(std::function<void()> finishCallback) {
    if (mRefCount > 0)
        Log::E("Failed to request asset archive (archives are not in this build): " + mFullName);
    OnResLoadFaild();
    finishCallback();
    co_return;
}

}  // namespace zef
