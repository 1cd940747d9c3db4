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

#include "res/NameIndex.h"
#include "res/PackageData.h"

namespace zef {

class AssetDatas {
  public:
    // Nothing (a null pointer) for an empty name. The nick-name map is asked with the
    // lower-cased name, then the full-name map with the name as given. The reference stays
    // valid until the index changes; copy it to keep the entry.
    const AssetUnitPtr& GetAssetData(std::string_view assetName) const;
    // The full-name map only.
    const AssetUnitPtr& GetFullNameAssetData(std::string_view assetName) const;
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

    // Loads the table shipped in the built-in resources folder as the text asset
    // `packageName`. A missing or empty table is logged and skipped.
    void LoadResourcesPackageData(const std::string& packageName);
    // Loads the table of the downloaded content, CandyPath/NAME/NAME.bytes. A missing file is
    // logged and skipped.
    void LoadCachePackageData(const std::string& packageName);
    // Both loaders throw PackageTableError, adding nothing, for a table that is not a valid
    // encoding or has no package name.

    // Writes every package as OUT/NAME/NAME.bytes (`isDir`) or OUT/NAME.bytes, replacing
    // existing files. Throws std::runtime_error at the first table that cannot be written
    // (or whose name would leave `outPath`); the tables before it stay written.
    void SaveAllPackageData(const std::string& outPath, bool isDir) const;

    void Clear();
    // Rebuilds both name maps from the recorded packages, after scripts edited entries.
    void RefreshPackageData();

  private:
    void AddAssetUnit(const AssetUnitPtr& assetUnit);
    // Errors name the package and the file it came from.
    void AddDecodedPackage(const std::string& packageName, const std::string& file, std::string_view bytes);

    NameIndex mFullNameMap;
    NameIndex mNickNameMap;
    std::unordered_map<std::string, std::shared_ptr<PackageData>> mPackageDatas;
    std::vector<std::shared_ptr<PackageData>> mPackageList;  // recording order, for stable walks
};

}  // namespace zef
