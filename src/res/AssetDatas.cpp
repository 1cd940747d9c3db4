#include "res/AssetDatas.h"

#include "engine/log/EngineLog.h"

namespace zef {

namespace {

// Nick names are stored lower case. Short names are lowered on the stack, so a lookup
// allocates nothing.
template <typename Lookup>
auto WithLowerCase(std::string_view name, Lookup&& lookup) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    char small[256];
    if (name.size() <= sizeof small) {
        for (size_t i = 0; i < name.size(); ++i) small[i] = lower(name[i]);
        return lookup(std::string_view(small, name.size()));
    }
    std::string lowered(name);
    for (char& c : lowered) c = lower(c);
    return lookup(std::string_view(lowered));
}

template <typename Map>
AssetUnitPtr Find(const Map& map, std::string_view name) {
    auto found = map.find(name);
    return found == map.end() ? nullptr : found->second;
}

}  // namespace

AssetUnitPtr AssetDatas::GetAssetData(std::string_view assetName) const {
    if (assetName.empty()) return nullptr;
    auto byNick =
        WithLowerCase(assetName, [this](std::string_view lowered) { return Find(mNickNameMap, lowered); });
    return byNick ? byNick : Find(mFullNameMap, assetName);
}

AssetUnitPtr AssetDatas::GetFullNameAssetData(std::string_view assetName) const {
    if (assetName.empty()) return nullptr;
    return Find(mFullNameMap, assetName);
}

bool AssetDatas::IsAssetData(std::string_view assetName) const {
    return GetAssetData(assetName) != nullptr;
}

void AssetDatas::AddPackage(const PackageSerializeData* packageData) {
    if (!packageData) return;
    if (!packageData->PackageName)
        throw PackageTableError("[AssetDatas] a package table without a package name cannot be recorded");
    const std::string& name = *packageData->PackageName;
    if (mPackageDatas.count(name)) return;
    auto package = std::make_shared<PackageData>(name);
    for (const auto& unit : packageData->AssetDataArray) {
        AddAssetUnit(unit);
        package->AddAssetUnit(unit);
    }
    mPackageDatas.emplace(name, package);
    mPackageList.push_back(std::move(package));
}

std::shared_ptr<PackageData> AssetDatas::GetPackageData(const std::string& packageName, bool create) {
    if (packageName.empty()) return nullptr;
    auto found = mPackageDatas.find(packageName);
    if (found != mPackageDatas.end()) return found->second;
    if (!create) return nullptr;
    auto package = std::make_shared<PackageData>(packageName);
    mPackageDatas.emplace(packageName, package);
    mPackageList.push_back(package);
    return package;
}

std::vector<std::string> AssetDatas::GetPackageNames() const {
    std::vector<std::string> names;
    names.reserve(mPackageList.size());
    for (const auto& package : mPackageList) names.push_back(package->PackageName);
    return names;
}

void AssetDatas::Clear() {
    mFullNameMap.clear();
    mNickNameMap.clear();
    mPackageDatas.clear();
    mPackageList.clear();
}

void AssetDatas::RefreshPackageData() {
    mFullNameMap.clear();
    mNickNameMap.clear();
    for (const auto& package : mPackageList) {
        for (const auto& unit : package->AssetUnitArray) AddAssetUnit(unit);
    }
}

void AssetDatas::AddAssetUnit(const AssetUnitPtr& assetUnit) {
    // An entry without a full name cannot be looked up, so it is not indexed.
    if (!assetUnit || !assetUnit->AssetName || assetUnit->AssetName->empty()) return;
    const std::string& fullName = *assetUnit->AssetName;
    if (mFullNameMap.count(fullName)) {
        engine::EngineLog::Info("[AssetDatas] 重复添加资源 " + fullName);
        return;
    }
    mFullNameMap.emplace(fullName, assetUnit);
    if (assetUnit->NickName && !assetUnit->NickName->empty())
        mNickNameMap.emplace(*assetUnit->NickName, assetUnit);
}

}  // namespace zef
