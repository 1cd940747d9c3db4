/*
 * Picks the concrete IRes class for a name or an index entry: route prefixes are tested first, and
 * any other name is looked up in the current owner's index, whose entry goes to the second
 * overload to be told apart by type.
 */
#include "res/ResFactory.h"

#include "res/AssetDatas.h"
#include "res/AssetRes.h"
#include "res/BundleRes.h"
#include "res/NetImageRes.h"
#include "res/PackageData.h"
#include "res/ResourcesRes.h"

namespace zef {

std::shared_ptr<IRes> ResFactory::Create(std::string_view fullName, ResAssetType assetType) {
    if (fullName.starts_with(NetImageRes::RouteName))
        return std::make_shared<NetImageRes>(std::string(fullName));
    if (fullName.starts_with(ResourcesRes::RouteName)) {
        return std::make_shared<ResourcesRes>(std::string(fullName), std::move(assetType));
    }
    // Only indexed names need an owner; prefixed names have returned by now.
    const IResOwner* owner = IResOwner::Current();
    if (owner == nullptr) return nullptr;
    const AssetUnitPtr& entry = owner->ResDatas().GetFullNameAssetData(fullName);
    if (entry == nullptr) return nullptr;
    return Create(*entry, std::move(assetType));
}

std::shared_ptr<IRes> ResFactory::Create(const AssetUnit& assetUnit, ResAssetType assetType) {
    if (assetUnit.AssetType == kBundleAssetType) return std::make_shared<BundleRes>(assetUnit);
    return std::make_shared<AssetRes>(assetUnit, std::move(assetType));
}

}  // namespace zef
