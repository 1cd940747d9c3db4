/*
 * Keeps the loaded package tables and the two name maps built from them. Tables come from the
 * built-in resources or the downloaded content, pass through AddDecodedPackage and AddPackage, and
 * have their entries indexed one at a time by AddAssetUnit. Packages are held both in a map, for
 * look-up by name, and in a list, for recording order; the two must change together. The name maps
 * are derived data, so RefreshPackageData can rebuild them from the list at any time.
 */
#include "res/AssetDatas.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/app/ContainedName.h"
#include "engine/log/EngineLog.h"
#include "res/ContentHost.h"
#include "res/ResKitUtil.h"
#include "util/Format.h"

namespace zef {

namespace {

// Nick names are stored lower case. Short names are lowered on the stack, so a lookup
// allocates nothing.
class LowerCaseName {
  public:
    // Only the ASCII letters A to Z are changed; other bytes, such as those of UTF-8 text, pass
    // through as they are. UI_Home becomes ui_home and counts as changed, while ui_home does not.
    explicit LowerCaseName(std::string_view name) {
        char* out = mSmall;
        // A name of exactly 256 bytes still fits the stack buffer; from 257 on the string is used.
        // No terminator is stored, because the view carries the length.
        if (name.size() > sizeof mSmall) {
            mLarge.resize(name.size());
            out = mLarge.data();
        }
        bool changed = false;  // a local, so the loop keeps it in a register
        for (size_t i = 0; i < name.size(); ++i) {
            char c = name[i];
            char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            out[i] = lower;
            changed |= lower != c;
        }
        mChanged = changed;
        mView = std::string_view(out, name.size());
    }
    // The view points into this object's own buffer, so a copy would keep pointing at the
    // original's characters.
    LowerCaseName(const LowerCaseName&) = delete;
    LowerCaseName& operator=(const LowerCaseName&) = delete;

    std::string_view view() const { return mView; }
    bool changed() const { return mChanged; }

  private:
    char mSmall[256];
    std::string mLarge;
    std::string_view mView;
    bool mChanged = false;
};

}  // namespace

const AssetUnitPtr& AssetDatas::GetAssetData(std::string_view assetName) const {
    LowerCaseName lowered(assetName);
    uint32_t nickHash = NameIndex::Hash(lowered.view());
    // When lowering changed nothing, both maps are asked for the same text and one hash serves for
    // both.
    uint32_t fullHash = lowered.changed() ? NameIndex::Hash(assetName) : nickHash;
    // A request by full name misses the nick-name map first; fetching its full-name slot
    // now lets both memory waits overlap.
    mFullNameMap.Prefetch(fullHash);
    uint32_t byNick = mNickNameMap.Lookup(lowered.view(), nickHash);
    // Index 0 means the nick-name map has no such entry. A name that is one asset's nick name and
    // another's full name therefore gives the nick-named asset.
    return byNick ? mNickNameMap.At(byNick) : mFullNameMap.Find(assetName, fullHash);
}

const AssetUnitPtr& AssetDatas::GetFullNameAssetData(std::string_view assetName) const {
    // No entry is indexed under an empty name, so an empty name finds nothing.
    return mFullNameMap.Find(assetName);
}

bool AssetDatas::IsAssetData(std::string_view assetName) const {
    return GetAssetData(assetName) != nullptr;
}

void AssetDatas::AddPackage(const PackageSerializeData* packageData) {
    if (!packageData) return;
    // Checked before anything is touched, so a throw leaves the index as it was.
    if (!packageData->PackageName)
        throw PackageTableError("[AssetDatas] a package table without a package name cannot be recorded");
    const std::string& name = *packageData->PackageName;
    if (mPackageDatas.count(name)) return;
    auto package = std::make_shared<PackageData>(name);
    // This is an upper bound: duplicates and entries without a name or nick name take up less.
    mFullNameMap.Reserve(mFullNameMap.size() + packageData->AssetDataArray.size());
    mNickNameMap.Reserve(mNickNameMap.size() + packageData->AssetDataArray.size());
    package->AssetUnitArray.reserve(packageData->AssetDataArray.size());
    for (const auto& unit : packageData->AssetDataArray) {
        // The entry goes to the package whether or not it was indexed, so skipping a duplicate in
        // the maps does not drop it here.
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
    // An empty package made here counts as recorded, so a later AddPackage with the same name is
    // ignored.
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

void AssetDatas::LoadResourcesPackageData(const std::string& packageName) {
    std::optional<std::string> bytes;
    // A name that fails the check is never looked up; it leaves bytes empty and ends in the same
    // log line as a missing table.
    if (engine::IsContainedName(packageName)) bytes = ContentHost::LoadBuiltinText(packageName);
    if (!bytes || bytes->empty()) {
        engine::EngineLog::Info("[AssetDatas] DeserializeBinary Failed!");
        return;
    }
    AddDecodedPackage(packageName, ContentHost::BuiltinFileOf(packageName).value_or(packageName), *bytes);
}

void AssetDatas::LoadCachePackageData(const std::string& packageName) {
    std::ifstream file;
    const std::string path = Format("{0}/{1}/{2}.bytes", ResKitUtil::CandyPath(), packageName, packageName);
    // For a refused name the stream is never opened, so the check below treats it like a missing
    // file.
    if (engine::IsContainedName(packageName)) file.open(path, std::ios::binary);
    if (!file.is_open()) {
        engine::EngineLog::Info("[AssetDatas] DeserializeBinary Failed!");
        return;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();
    AddDecodedPackage(packageName, path, bytes);
}

void AssetDatas::AddDecodedPackage(const std::string& packageName, const std::string& file,
                                   std::string_view bytes) {
    PackageSerializeData table;
    try {
        // Both calls can throw PackageTableError, the second for a table without a package name,
        // so both need the added context. The package is recorded under the name inside the table;
        // packageName serves only for messages.
        table = DecodePackageTable(bytes);
        AddPackage(&table);
    } catch (const PackageTableError& error) {
        throw PackageTableError(Format("{0} (package {1}, file {2})", error.what(), packageName, file));
    }
    engine::EngineLog::Info("[AssetDatas] Load PackageData From File : " + packageName);
}

void AssetDatas::SaveAllPackageData(const std::string& outPath, bool isDir) const {
    if (outPath.empty()) {
        engine::EngineLog::Warning("[AssetDatas] SerializeBinary Without Valid Path.");
        return;
    }
    engine::EngineLog::Warning("[AssetDatas] SaveAllPackageData");
    for (const auto& package : mPackageList) {
        const std::string& name = package->PackageName;
        // Checked before any folder is made or file removed for this package.
        if (!engine::IsContainedName(name) || name.empty())
            throw std::runtime_error("[AssetDatas] package name would leave the output folder: " + name);
        std::string folder = isDir ? Format("{0}/{1}", outPath, name) : outPath;
        std::filesystem::create_directories(folder);
        std::string path = Format("{0}/{1}.bytes", folder, name);
        std::filesystem::remove(path);
        std::ofstream out(path, std::ios::binary);
        out << EncodePackageTable(package->GetSerializeData());
        // Closing flushes the buffer, so a write error that shows up only then is still caught by
        // the test below.
        out.close();
        if (!out) throw std::runtime_error("[AssetDatas] cannot write package table " + path);
    }
}

// Packages that callers still share stay alive, but are no longer found here.
void AssetDatas::Clear() {
    mFullNameMap.Clear();
    mNickNameMap.Clear();
    mPackageDatas.clear();
    mPackageList.clear();
}

void AssetDatas::RefreshPackageData() {
    mFullNameMap.Clear();
    mNickNameMap.Clear();
    // Entries are indexed again in recording order, so among equal full names the first recorded
    // one wins again.
    for (const auto& package : mPackageList) {
        for (const auto& unit : package->AssetUnitArray) AddAssetUnit(unit);
    }
}

void AssetDatas::AddAssetUnit(const AssetUnitPtr& assetUnit) {
    // An entry without a full name cannot be looked up, so it is not indexed.
    if (!assetUnit || !assetUnit->AssetName || assetUnit->AssetName->empty()) return;
    const std::string& fullName = *assetUnit->AssetName;
    // The first entry with a full name keeps it. A later one is left out altogether, and its nick
    // name is not indexed either.
    if (!mFullNameMap.Insert(fullName, assetUnit)) {
        engine::EngineLog::Info("[AssetDatas] 重复添加资源 " + fullName);
        return;
    }
    if (assetUnit->NickName && !assetUnit->NickName->empty())
        mNickNameMap.Insert(*assetUnit->NickName, assetUnit);
}

}  // namespace zef
