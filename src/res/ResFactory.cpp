#include "res/ResFactory.h"

#include "res/AssetDatas.h"
#include "res/NetImageRes.h"
#include "res/PackageData.h"
#include "res/ResourcesRes.h"
#include "util/Format.h"

namespace zef {
namespace {

[[noreturn]] void ThrowNotAvailable(std::string_view kind, std::string_view name) {
    throw ResNotAvailableError(
        Format("ResFactory: {0} resources are not available yet, cannot create \"{1}\"", kind, name));
}

}  // namespace

std::shared_ptr<IRes> ResFactory::Create(std::string_view fullName, ResAssetType assetType) {
    if (fullName.starts_with(NetImageRes::RouteName))
        return std::make_shared<NetImageRes>(std::string(fullName));
    if (fullName.starts_with(ResourcesRes::RouteName)) {
        return std::make_shared<ResourcesRes>(std::string(fullName), std::move(assetType));
    }
    const IResOwner* owner = IResOwner::Current();
    if (owner == nullptr) return nullptr;
    const AssetUnitPtr& entry = owner->ResDatas().GetFullNameAssetData(fullName);
    if (entry == nullptr) return nullptr;
    return Create(*entry, std::move(assetType));
}

std::shared_ptr<IRes> ResFactory::Create(const AssetUnit& assetUnit, ResAssetType /*assetType*/) {
    const std::string name = assetUnit.AssetName.value_or("");
    if (assetUnit.AssetType == kBundleAssetType) ThrowNotAvailable("BundleRes", name);
    ThrowNotAvailable("AssetRes", name);
}

}  // namespace zef
