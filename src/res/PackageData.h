#pragma once
// Package tables: the records of one table (AssetUnit entries of a PackageData) and the
// table file codec. A table file holds exactly one PackageSerializeData message in the
// Protocol Buffers encoding.
//
// Strings keep whether they were present, because an absent string is not written while an
// empty one is written with length 0. An empty Depends or AssetDataArray stands for an
// absent one: both write no record, and a repeated field without records reads as empty.
// Entries are shared: the index (AssetDatas) and the package list point at the same unit,
// as scripts that edit an entry expect.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zef {

struct AssetUnit {
    AssetUnit() = default;
    AssetUnit(std::optional<std::string> assetName, std::optional<std::string> nickName, int16_t assetType,
              std::vector<std::string> depends, std::optional<std::string> md5);

    int16_t AssetType = 0;                 // an ObjectAssetTypeCode; 9 marks an asset archive
    std::optional<std::string> AssetName;  // full name, unique over all loaded tables
    std::optional<std::string> NickName;   // lower-case short name; the stored name in its archive
    std::vector<std::string> Depends;      // archives needed; for an asset, [0] holds it
    std::optional<std::string> Md5;        // an archive's build hash (its version)
};

using AssetUnitPtr = std::shared_ptr<AssetUnit>;

// One table as stored.
struct PackageSerializeData {
    std::optional<std::string> PackageName;
    std::vector<AssetUnitPtr> AssetDataArray;
};

// One table in memory. Duplicates within one package are kept in the list.
class PackageData {
  public:
    explicit PackageData(std::string packageName) : PackageName(std::move(packageName)) {}

    // Ignored for a null unit or one without a full name.
    void AddAssetUnit(const AssetUnitPtr& assetUnit);
    // Ignored when `assetName` is empty.
    void AddAssetUnit(const std::string& assetName, const std::string& nickName, int16_t assetType,
                      std::vector<std::string> depends, const std::string& md5);
    // The same name and entries, ready to be written as a table file.
    PackageSerializeData GetSerializeData() const;

    std::string PackageName;
    std::vector<AssetUnitPtr> AssetUnitArray;
};

// A table file that is not a valid encoding, or a table that cannot be recorded.
class PackageTableError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Decodes one table file. Unknown fields are skipped. Throws PackageTableError when the
// bytes are not a valid encoding.
PackageSerializeData DecodePackageTable(std::string_view bytes);

// Encodes a table, fields in ascending number; a type code of 0 is not written.
std::string EncodePackageTable(const PackageSerializeData& table);

}  // namespace zef
