#pragma once
// AssetDatas: the one in-memory index over every loaded package table. It owns the tables
// (PackageData by package name) and resolves the names that scripts pass to loaders, by
// lower-cased nick name first and then by full name. The resource manager owns the single
// instance; loaders and scripts only read it. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "res/PackageData.h"

namespace zef {

class AssetDatas {
  public:
    // Nothing for an empty name. The nick-name map is asked with the lower-cased name, then
    // the full-name map with the name as given.
    AssetUnitPtr GetAssetData(std::string_view assetName) const;
    // The full-name map only.
    AssetUnitPtr GetFullNameAssetData(std::string_view assetName) const;
    bool IsAssetData(std::string_view assetName) const;

    // Records a decoded table and indexes its entries in order. Ignored for null and for a
    // package already loaded. Throws PackageTableError, adding nothing, when the table has
    // no package name.
    void AddPackage(const PackageSerializeData* packageData);
    // A recorded package; with `create`, a new empty one is recorded for an unknown name.
    std::shared_ptr<PackageData> GetPackageData(const std::string& packageName, bool create);
    // In the order the packages were recorded.
    std::vector<std::string> GetPackageNames() const;
    const std::vector<std::shared_ptr<PackageData>>& PackageDatas() const { return mPackageList; }

    void Clear();
    // Rebuilds both name maps from the recorded packages, after scripts edited entries.
    void RefreshPackageData();

  private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    using NameMap = std::unordered_map<std::string, AssetUnitPtr, NameHash, std::equal_to<>>;

    void AddAssetUnit(const AssetUnitPtr& assetUnit);

    NameMap mFullNameMap;
    NameMap mNickNameMap;
    std::unordered_map<std::string, std::shared_ptr<PackageData>> mPackageDatas;
    std::vector<std::shared_ptr<PackageData>> mPackageList;  // recording order, for stable walks
};

}  // namespace zef
