// Table decoder on arbitrary bytes: a table or a PackageTableError. A decoded table must
// index without fault and encode to bytes that decode to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "res/AssetDatas.h"
#include "res/PackageData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zef::PackageSerializeData table;
    try {
        table = zef::DecodePackageTable(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const zef::PackageTableError&) {
        return 0;
    }
    std::string encoded = zef::EncodePackageTable(table);
    if (zef::EncodePackageTable(zef::DecodePackageTable(encoded)) != encoded) std::abort();
    zef::AssetDatas index;
    try {
        index.AddPackage(&table);
    } catch (const zef::PackageTableError&) {
        return 0;
    }
    for (const auto& unit : table.AssetDataArray) {
        if (unit->AssetName) index.GetAssetData(*unit->AssetName);
    }
    return 0;
}
