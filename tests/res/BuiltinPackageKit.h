#pragma once
// Ships loose built-in text assets the way a content build lists them, so that loaders find
// them by name: a package table "builtin" with one entry per asset (full name
// "resources:NAME", nick name NAME lower-cased, text asset type) and the resources_config
// that names the table, both written into the built-in resources folder `resources`.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "res/PackageData.h"
#include "res/ResManager.h"

namespace zef::testing {

inline void ShipBuiltinAssets(const std::filesystem::path& resources, const std::vector<std::string>& names) {
    constexpr int16_t kTextAssetType = 8;
    PackageSerializeData table{"builtin", {}};
    for (const std::string& name : names) {
        std::string nick = name;
        for (char& c : nick) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        table.AssetDataArray.push_back(std::make_shared<AssetUnit>("resources:" + name, nick, kTextAssetType,
                                                                   std::vector<std::string>{}, ""));
    }
    std::filesystem::create_directories(resources);
    std::ofstream(resources / "builtin.bytes", std::ios::binary) << EncodePackageTable(table);
    std::ofstream(resources / "resources_config.json") << R"({"version":"1.0.0","packages":["builtin"]})";
    // Every build ships its build configuration (a normal build here).
    std::ofstream(resources / "build_config.json") << "{}";
}

// Ships the assets and has the resource manager load the table again, as the start of the
// script world does.
inline void ShipAndLoadBuiltinAssets(const std::filesystem::path& resources,
                                     const std::vector<std::string>& names) {
    ShipBuiltinAssets(resources, names);
    ResManager::Instance()->ClearGroupData();
    ResManager::Instance()->Init();
}

}  // namespace zef::testing
