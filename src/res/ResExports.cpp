/*
 * Publishes the resource system to Lua: configuration, package tables, resource objects, the
 * manager and the loader. RegisterResExports runs one function per group, and each describes its
 * classes to the BindingRegistry in chained calls. Many members bind straight to their C++
 * counterpart; small lambdas step in where a script may leave an argument out, pass one of two
 * forms or hand over a function. Loaded objects reach scripts through the ResAsset converter,
 * which picks the class from the object's runtime type, and script functions become load listeners
 * through ScriptListener.
 */
#include "res/ResExports.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetArchive.h"
#include "engine/assets/Resources.h"
#include "lua/LuaRef.h"
#include "engine/anim/Animator.h"
#include "res/AssetDatas.h"
#include "res/AssetRes.h"
#include "res/BundleRes.h"
#include "res/NetImageRes.h"
#include "res/ObjectAssetTypeCode.h"
#include "res/PackageData.h"
#include "res/ResFactory.h"
#include "res/ResLoader.h"
#include "res/ResManager.h"
#include "res/ResKitUtil.h"
#include "res/ResourcesRes.h"

namespace zef::lua::bind {

// A loaded object of any kind reaches scripts as the exported class of its kind; nil when
// nothing is loaded.
template <>
struct Converter<ResAsset> {
    // The specialization has to stand before the registrations below, because C++ requires it to
    // be declared before the first use that would instantiate the general Converter for ResAsset.
    // It has a Push and no Get, so assets travel from the host to scripts and are not read back as
    // arguments through it.
    static void Push(lua_State* L, const ResAsset& asset) {
        // The asset is tested before its type is dereferenced, since an empty asset has no type to
        // look up. Two cases end as nil: nothing is loaded, or no class is found for the object's
        // kind.
        const ClassInfo* info = asset ? FindClass(*asset.Type()) : nullptr;
        if (info == nullptr) {
            lua_pushnil(L);
            return;
        }
        // The raw address and the owning pointer it came from are handed over together.
        PushObject(L, *info, asset.Object().get(), asset.Object());
    }
};

}  // namespace zef::lua::bind

namespace zef {

namespace {

// A host object argument (a userdata) rather than a name or a list.
// Argument `index` of PackageData:AddAssetUnit (index 2 is its #1), refused as bound calls
// refuse theirs, naming the function.
template <typename T>
T AddAssetUnitArgument(lua_State* L, int index) {
    // AddAssetUnit is bound as a lambda that reads the Lua stack itself, so its conversions run
    // inside the call. The error is caught here to give it the function name and the argument
    // number. No return follows the handler, so ThrowBadArgument must not come back.
    try {
        return lua::bind::Converter<T>::Get(L, index);
    } catch (const lua::ConversionError& error) {
        // Stack slot 1 holds the package itself, so slot 4, the asset type, is reported as
        // argument 3.
        lua::bind::ThrowBadArgument(index - 1, "PackageData.AddAssetUnit", error.what());
    }
}

// Looks at the Lua type alone, so a userdata of any class passes and the choice of class is left
// to the Converter call that follows. Strings, tables and light userdata answer false.
bool IsObjectArgument(lua_State* L, int index) {
    return lua_type(L, index) == LUA_TUSERDATA;
}

// The script function at `index` as a load listener; the function itself is its identity, so
// passing the same function again takes it back. Absent for nil.
ResListener ScriptListener(lua_State* L, int index) {
    // An empty listener is ignored by both RegisteResListener and UnRegisteResListener of Res, so
    // nil makes either call do nothing.
    if (lua_isnoneornil(L, index)) return {};
    // luaL_typerror raises a Lua error and does not return, so the lines below can count on a
    // function.
    if (!lua_isfunction(L, index)) luaL_typerror(L, index, "function");
    const lua::LuaCallback<void(bool, std::shared_ptr<IRes>)> callback(lua::LuaFunction::At(L, index));
    // Identity is the pair of a null target and the function's address. Two calls with the same
    // script function therefore build listeners that compare equal, although each holds a callback
    // of its own. A function created anew from the same source text can have another address and
    // then matches nothing, so scripts must keep the function they registered in order to take it
    // back. The callback is captured by value and lives as long as the listener, and the script
    // receives a shared pointer to the resource, which it may keep after the call.
    return {nullptr, lua_topointer(L, index),
            [callback](bool result, IRes& res) { callback(result, res.shared_from_this()); }};
}

// Exposes the stored and the parsed configuration, then the path helpers and their settings. The
// settings are static variables rather than members of an object, so they go through getter and
// setter lambdas instead of Field. A property registered without a setter lambda, such as
// HOT_CANDY, gives scripts no way to assign it here.
void RegisterResConfig(lua::BindingRegistry& registry) {
    registry.Class<ResConfigData>("", "ResConfigData")
        .Constructor<>()
        .Field("version", &ResConfigData::version)
        .Field("platform", &ResConfigData::platform)
        .Field("gid", &ResConfigData::gid)
        .Field("complete", &ResConfigData::complete)
        .Field("packages", &ResConfigData::packages)
        .Field("cloudPackages", &ResConfigData::cloudPackages);
    // The fields are bound one by one, and only the constructor computes the codes. A script that
    // assigns version afterwards leaves baseCode, versionCode and patchCode as they were; to get
    // matching codes it has to build a new ResConfig or call ConvertResVersion.
    registry.Class<ResConfig>("", "ResConfig")
        .Static("New",
                [](std::optional<ResConfigData> data) {
                    // Without data the default version "1.1.1" gives the codes 1, 1 and 1. Data
                    // whose version does not convert, such as "2.0" with only two parts, makes the
                    // constructor throw, so New then returns no object.
                    return std::make_shared<ResConfig>(data.value_or(ResConfigData{}));
                })
        .Describe("A configuration from the data (defaults without it), its version split into codes",
                  {"data"})
        .StaticProperty("RES_CONFIG_NAME", [] { return std::string(ResConfig::RES_CONFIG_NAME); })
        .Static("ConvertResVersion", &ResConfig::ConvertResVersion)
        .Describe("The first three dot-separated parts as numbers; an error for fewer or bad parts",
                  {"version"})
        .Field("version", &ResConfig::version)
        .Field("gid", &ResConfig::gid)
        .Field("complete", &ResConfig::complete)
        .Field("baseCode", &ResConfig::baseCode)
        .Field("versionCode", &ResConfig::versionCode)
        .Field("patchCode", &ResConfig::patchCode)
        .Field("packages", &ResConfig::packages)
        .Field("cloudPackages", &ResConfig::cloudPackages);
    // These settings belong to the whole process: a script that writes DEFAULT_GROUP,
    // RESOURCES_GROUP or isCandyRes changes the value that host code reads too.
    registry.Class<ResKitUtil>("", "ResKitUtil")
        .StaticProperty(
            "DEFAULT_GROUP", [] { return ResKitUtil::DEFAULT_GROUP; },
            [](std::string group) { ResKitUtil::DEFAULT_GROUP = std::move(group); })
        .StaticProperty(
            "RESOURCES_GROUP", [] { return ResKitUtil::RESOURCES_GROUP; },
            [](std::string group) { ResKitUtil::RESOURCES_GROUP = std::move(group); })
        .StaticProperty("HOT_CANDY", [] { return std::string(ResKitUtil::HOT_CANDY); })
        .StaticProperty(
            "isCandyRes", [] { return ResKitUtil::isCandyRes; },
            [](bool isCandy) { ResKitUtil::isCandyRes = isCandy; })
        .StaticProperty("DefaultABPath", &ResKitUtil::DefaultABPath)
        .StaticProperty("CandyPath", &ResKitUtil::CandyPath)
        .StaticProperty("CandyDownPath", &ResKitUtil::CandyDownPath)
        .StaticProperty("LoadABPath", &ResKitUtil::LoadABPath)
        .StaticProperty("IsCandy", &ResKitUtil::IsCandy)
        .StaticProperty("COPY_CACHE_ROOT_FOLDER", &ResKitUtil::COPY_CACHE_ROOT_FOLDER)
        .Static("InitCandyName", &ResKitUtil::InitCandyName)
        .Describe("Chooses whether archives load from the candy folder", {"isCandy"})
        .Static("BundleName2Url", &ResKitUtil::BundleName2Url)
        .Describe("The file path of the archive of that table name, under the content folder", {"name"})
        .Static("BundleUrl2Name", &ResKitUtil::BundleUrl2Name)
        .Describe("The path with the streaming-assets and persistent data folders taken out", {"url"})
        .Static("GetPackageName", &ResKitUtil::GetPackageName)
        .Describe("The file's package: its first folder, its name without .bytes, or the default group",
                  {"fileName"})
        .Static("LoadTextFromPath",
                [](std::string fileName, std::optional<std::string> fromPath) {
                    // An absent folder is passed on as an empty string, which selects the built-in
                    // resource. The two configuration loaders below treat their path the same way.
                    return ResKitUtil::LoadTextFromPath(fileName, fromPath.value_or(""));
                })
        .Describe("The file's text in the folder (without one, the built-in resource's); nil when missing",
                  {"fileName", "fromPath"})
        .Static(
            "LoadResConfigData",
            [](std::optional<std::string> path) { return ResKitUtil::LoadResConfigData(path.value_or("")); })
        .Describe("Reads the content configuration of the folder (the built-in one without a folder)",
                  {"targetPath"})
        .Static("LoadResConfig",
                [](std::optional<std::string> path) { return ResKitUtil::LoadResConfig(path.value_or("")); })
        .Describe("Reads the content configuration of the folder (the built-in one without a folder)",
                  {"targetPath"});
}

// Exposes table entries, the stored and in-memory forms of a table, the index over the loaded
// tables and the type codes. Entries are held by shared pointer in lists and index alike, so a
// change made to one entry is seen wherever that entry is listed.
void RegisterPackageTables(lua::BindingRegistry& registry) {
    registry.Class<AssetUnit>("", "AssetUnit")
        .Static("New",
                [](std::optional<std::string> assetName, std::optional<std::string> nickName,
                   std::optional<std::int16_t> assetType, std::optional<std::vector<std::string>> depends,
                   std::optional<std::string> md5) {
                    // Absent strings stay absent in the new unit, while a missing type becomes 0
                    // and missing depends an empty list. A unit without a full name can be built
                    // here; it is PackageData's AddAssetUnit that ignores it.
                    return std::make_shared<AssetUnit>(std::move(assetName), std::move(nickName),
                                                       assetType.value_or(0), depends.value_or(std::vector<std::string>{}),
                                                       std::move(md5));
                })
        .Describe("", {"assetName", "nickName", "assetType", "depends", "md5"})
        .Field("AssetType", &AssetUnit::AssetType)
        .Field("AssetName", &AssetUnit::AssetName)
        .Field("NickName", &AssetUnit::NickName)
        .Field("Depends", &AssetUnit::Depends)
        .Field("Md5", &AssetUnit::Md5);
    registry.Class<PackageSerializeData>("", "PackageSerializeData")
        .Constructor<>()
        .Field("PackageName", &PackageSerializeData::PackageName)
        .Field("AssetDataArray", &PackageSerializeData::AssetDataArray);
    registry.Class<PackageData>("", "PackageData")
        .Constructor<std::string>()
        .Describe("", {"packageName"})
        .Field("PackageName", &PackageData::PackageName)
        .Field("AssetUnitArray", &PackageData::AssetUnitArray)
        // One name for both forms: an entry, or the five values of a new one.
        .Method("AddAssetUnit",
                [](PackageData& package, lua_State* L) {
                    // Slot 1 is the package, so the script's first argument is in slot 2.
                    if (lua_isnoneornil(L, 2)) return;  // an absent entry is ignored
                    // A userdata selects the entry form, and anything else is read as the five
                    // values. In that second form nickName and assetType get no default from this
                    // binding, while absent depends become an empty list and an absent md5 becomes
                    // an empty string. That string counts as present, unlike an md5 left out of
                    // AssetUnit.New, so it is written to a table file with length 0.
                    if (IsObjectArgument(L, 2)) {
                        package.AddAssetUnit(AddAssetUnitArgument<AssetUnitPtr>(L, 2));
                        return;
                    }
                    package.AddAssetUnit(
                        AddAssetUnitArgument<std::string>(L, 2), AddAssetUnitArgument<std::string>(L, 3),
                        AddAssetUnitArgument<std::int16_t>(L, 4),
                        AddAssetUnitArgument<std::optional<std::vector<std::string>>>(L, 5).value_or(
                            std::vector<std::string>{}),
                        AddAssetUnitArgument<std::optional<std::string>>(L, 6).value_or(""));
                })
        .Describe("Appends an entry, or a new entry of these values; nothing without a full name",
                  {"assetUnitOrName", "nickName", "assetType", "depends", "md5"})
        .Method("GetSerializeData", &PackageData::GetSerializeData);
    registry.Class<AssetDatas>("", "AssetDatas")
        .Constructor<>()
        .Method("GetAssetData",
                [](const AssetDatas& datas, const std::optional<std::string>& assetName) {
                    // The optional lets scripts pass nil for the name; it is looked up as an empty
                    // name, which finds nothing. GetFullNameAssetData does the same.
                    return datas.GetAssetData(assetName.value_or(""));
                })
        .Describe("The entry by nick name (any case) or else by full name; nil for an empty or absent name",
                  {"assetName"})
        .Method("GetFullNameAssetData",
                [](const AssetDatas& datas, const std::optional<std::string>& assetName) {
                    return datas.GetFullNameAssetData(assetName.value_or(""));
                })
        .Describe("The entry by full name only; nil for an empty or absent name", {"assetName"})
        .Method("IsAssetData", &AssetDatas::IsAssetData)
        .Describe("True for a known nick name (any case) or full name", {"assetName"})
        .Method("AddPackage", &AssetDatas::AddPackage)
        .Describe("Indexes a decoded table; nothing for a package already loaded", {"packageData"})
        .Method("GetPackageData", &AssetDatas::GetPackageData)
        .Describe("The recorded package; with create, a new empty one when there is none",
                  {"packageName", "create"})
        .Method("GetPackageNames", &AssetDatas::GetPackageNames)
        .Method("Clear", &AssetDatas::Clear)
        .Method("RefreshPackageData", &AssetDatas::RefreshPackageData)
        .Method("LoadResourcesPackageData", &AssetDatas::LoadResourcesPackageData)
        .Describe("Loads the package table shipped with the built-in resources", {"packageName"})
        .Method("LoadCachePackageData", &AssetDatas::LoadCachePackageData)
        .Describe("Loads the package table of the downloaded content", {"packageName"})
        .Method("SaveAllPackageData", &AssetDatas::SaveAllPackageData)
        .Describe("Writes every recorded package as a table file, into the folder when isDir",
                  {"outPath", "isDir"})
        // By package name, as scripts look packages up.
        .Property("PackageDatas", [](const AssetDatas& index) {
            // A new map is built on every read, so adding or removing keys in the result does not
            // change the index. The packages in it are shared with the index, not copied. Scripts
            // that look up several names do better to read the property once.
            std::map<std::string, std::shared_ptr<PackageData>> byName;
            // emplace keeps the first package of a name, so a later one with an equal name would
            // not appear in the result.
            for (const auto& package : index.PackageDatas()) byName.emplace(package->PackageName, package);
            return byName;
        });
    // ToCode and ToType undo each other for the nine coded kinds: the sprite class gives 3, and 3
    // gives the sprite class back. Code 10 fails the range check in ToType and yields an empty
    // optional, which scripts see as nil.
    registry.Class<ObjectAssetTypeCode>("", "ObjectAssetTypeCode")
        .StaticProperty("SceneObject", [] { return ObjectAssetTypeCode::SceneObject; })
        .StaticProperty("AudioClip", [] { return ObjectAssetTypeCode::AudioClip; })
        .StaticProperty("Sprite", [] { return ObjectAssetTypeCode::Sprite; })
        .StaticProperty("Scene", [] { return ObjectAssetTypeCode::Scene; })
        .StaticProperty("SpriteAtlas", [] { return ObjectAssetTypeCode::SpriteAtlas; })
        .StaticProperty("Mesh", [] { return ObjectAssetTypeCode::Mesh; })
        .StaticProperty("Texture2D", [] { return ObjectAssetTypeCode::Texture2D; })
        .StaticProperty("TextAsset", [] { return ObjectAssetTypeCode::TextAsset; })
        .StaticProperty("Bundle", [] { return ObjectAssetTypeCode::Bundle; })
        .Static("ToCode", &ObjectAssetTypeCode::ToCode)
        .Describe("The code of an asset class (Host.Engine.Sprite, ...); 0 for any other", {"type"})
        .Static("ToType", &ObjectAssetTypeCode::ToType)
        .Describe("The asset class of a code 1 to 9; nil for any other", {"code"});
}

// Registers the members common to all resources on IRes, then the concrete kinds, which name IRes
// as their base and add only what is their own. The factory and the resource type constants
// follow.
void RegisterResObjects(lua::BindingRegistry& registry) {
    // A state added to the C++ enum needs an entry here as well before scripts can refer to it by
    // name.
    registry.Enum<ResState>(
        "", "ResState",
        {{"Waiting", ResState::Waiting}, {"Loading", ResState::Loading}, {"Ready", ResState::Ready}});
    // Script references are all booked under the null owner, so they share one tally in Holders:
    // two Retain calls and one Release leave it at 1, whichever scripts made them. One script's
    // surplus Release therefore uses up another's Retain. LoadSync is the form that reports its
    // own failure and returns only whether the load worked. The listener methods read slot 2
    // because slot 1 is the resource.
    registry.Class<IRes>("", "IRes")
        .Property("FullName", &IRes::FullName)
        .Property("AssetName", &IRes::AssetName)
        .Property("State", &IRes::State)
        .Property("Progress", &IRes::Progress)
        .Property("RefCount", &IRes::RefCount)
        .Property("Asset", &IRes::Asset)
        .Property("AssetType", &IRes::AssetType, &IRes::SetAssetType)
        // Scripts hold as one owner (null), so they pass none.
        .Method("Retain", [](IRes& res) { res.Retain(nullptr); })
        .Method("Release", [](IRes& res) { res.Release(nullptr); })
        .Method("RegisteResListener",
                [](IRes& res, lua_State* L) { res.RegisteResListener(ScriptListener(L, 2)); })
        .Describe("Calls the function (result, res) when the load ends; at once when already loaded",
                  {"listener"})
        .Method("UnRegisteResListener",
                [](IRes& res, lua_State* L) { res.UnRegisteResListener(ScriptListener(L, 2)); })
        .Describe("Takes back a function given to RegisteResListener", {"listener"})
        .Method("LoadSync", &IRes::LoadSync)
        .Method("LoadAsync", &IRes::LoadAsync)
        .Method("ReleaseRes", &IRes::ReleaseRes)
        .Method("UnloadImage", &IRes::UnloadImage)
        .Describe("Whether releasing an archive also unloads the objects loaded from it", {"flag"})
        .Method("IsDependResLoadFinish", &IRes::IsDependResLoadFinish)
        .Method("GetDependResList",
                [](const IRes& res) {
                    // Null means the resource has no dependency list, which is not the same as
                    // having an empty one. The base Res answers null.
                    const std::vector<std::string>* depends = res.GetDependResList();
                    // Keeps that difference for scripts: nil for no list, an empty table for an
                    // empty list. The list is copied, so editing the result does not touch the
                    // resource's own.
                    return depends ? std::optional(*depends) : std::nullopt;
                })
        .Method("ToString", [](const IRes& res) {
            // ToString is declared on Res and not on the IRes interface, so the cast is needed to
            // reach it. A resource that does not derive from Res is described by its full name
            // alone.
            const auto* base = dynamic_cast<const Res*>(&res);
            return base ? base->ToString() : res.FullName();
        });
    registry.Class<BundleRes>("", "BundleRes")
        .Base<IRes>()
        .Property("md5", &BundleRes::md5)
        .Property("Bundle", &BundleRes::Bundle);
    registry.Class<AssetRes>("", "AssetRes").Base<IRes>().Property("BundleName", [](const AssetRes& res) {
        return res.BundleName();
    });
    registry.Class<ResourcesRes>("", "ResourcesRes")
        .Base<IRes>()
        .StaticProperty(
            "RouteName", [] { return ResourcesRes::RouteName; },
            [](std::string name) { ResourcesRes::RouteName = std::move(name); });
    // A script that replaces RouteName should keep it nine characters long, as "netimage:" is,
    // because the number of characters cut from a full name does not follow the new value.
    registry.Class<NetImageRes>("", "NetImageRes")
        .Base<IRes>()
        .StaticProperty(
            "RouteName", [] { return NetImageRes::RouteName; },
            [](std::string name) { NetImageRes::RouteName = std::move(name); })
        .StaticProperty("SavePath", &NetImageRes::SavePath)
        .Property("url", &NetImageRes::url)
        .Property("md5Name", &NetImageRes::md5Name);
    // One name for both forms: a full name, or a package table entry.
    registry.Class<ResFactory>("", "ResFactory")
        .Static("Create",
                [](lua_State* L) {
                    using lua::bind::Converter;
                    // Create is a static function, so its own arguments start at slot 1, not at 2
                    // as in the bound methods that read the stack. The type comes second in both
                    // forms, so it is read before the form is chosen.
                    const ResAssetType assetType = Converter<ResAssetType>::Get(L, 2);
                    if (IsObjectArgument(L, 1)) {
                        // The factory takes the entry by reference, so the pointer is dereferenced
                        // here. Both returns must have the same type, because the lambda's return
                        // type is deduced from them.
                        return ResFactory::Create(*Converter<AssetUnitPtr>::Get(L, 1), assetType);
                    }
                    // Anything that is not a userdata is read as a full name.
                    return ResFactory::Create(Converter<std::string>::Get(L, 1), assetType);
                })
        .Describe("A new resource for a full name or a package table entry; nil for an unknown name",
                  {"fullNameOrAssetUnit", "assetType"});
    registry.Class<ResType>("", "ResType")
        .StaticProperty("Bundle", [] { return ResType::Bundle; })
        .StaticProperty("ABAsset", [] { return ResType::ABAsset; })
        .StaticProperty("ABScene", [] { return ResType::ABScene; })
        .StaticProperty("Internal", [] { return ResType::Internal; })
        .StaticProperty("NetImageRes", [] { return ResType::NetImageRes; })
        .StaticProperty("LocalImageRes", [] { return ResType::LocalImageRes; });
}

// No constructor is registered for the manager, so scripts reach it through Instance. Component is
// named as its base, which makes the members registered for components available on it.
void RegisterResManager(lua::BindingRegistry& registry) {
    // ResDatas and mResDatas give the same index, but only mResDatas can be assigned. Their
    // lambdas spell out a reference return type, since a deduced one would return a copy and
    // script changes would miss the manager's index.
    registry.Class<ResManager>("", "ResManager")
        .Base<engine::Component>()
        .StaticProperty("Instance", &ResManager::Instance)
        .Method("Init", &ResManager::Init)
        .Method("LoadGroupData", &ResManager::LoadGroupData)
        .Describe("Loads one more package table, from the content folder in use", {"groupName"})
        .Method("ClearGroupData", &ResManager::ClearGroupData)
        .Method("IsAsset", &ResManager::IsAsset)
        .Describe("", {"assetName"})
        .Method("IsPackage", &ResManager::IsPackage)
        .Describe("", {"packageName"})
        .Method(
            "GetRes",
            [](ResManager& manager, std::string name, ResAssetType assetType, std::optional<bool> createNew) {
                // Leaving createNew out makes this a plain lookup: an unknown name gives nil and
                // no resource is made.
                return manager.GetRes(name, assetType, createNew.value_or(false));
            })
        .Describe("The held resource of that name; with createNew, a new one when there is none",
                  {"assetName", "assetType", "createNew"})
        // With a type, nothing unless the object is of that type.
        .Method("GetAsset",
                [](const ResManager& manager, std::string name, ResAssetType assetType) {
                    // Only looks the name up: it neither creates a resource nor starts a load.
                    const IRes* res = manager.FindRes(name);
                    // The given type is tested first, so a call without one skips the comparison
                    // and accepts an object of any kind. An unknown name and a wrong type both
                    // return an empty ResAsset, which the converter above turns into nil; a script
                    // cannot tell the two apart from the result.
                    if (res == nullptr || (assetType && res->Asset().Type() != assetType)) return ResAsset{};
                    return res->Asset();
                })
        .Describe("The loaded object of a held resource; with a type, nil unless it is of that type",
                  {"name", "assetType"})
        // Every resource is its own load task; nil is ignored.
        .Method("PushIEnumeratorTask",
                [](ResManager& manager, std::optional<std::shared_ptr<IRes>> task) {
                    // IRes and IEnumeratorTask are separate bases of Res, neither derived from the
                    // other, so only a dynamic cast leads from one to the other. The resulting
                    // pointer shares ownership, so the resource stays alive while the queue holds
                    // it.
                    if (task) manager.PushIEnumeratorTask(std::dynamic_pointer_cast<IEnumeratorTask>(*task));
                })
        .Describe("Queues the resource's asynchronous load; nil is ignored", {"task"})
        .Property("ResDatas", [](ResManager& manager) -> AssetDatas& { return manager.ResDatas(); })
        .Property(
            "mResDatas", [](ResManager& manager) -> AssetDatas& { return manager.ResDatas(); },
            &ResManager::SetResDatas)
        .Property("ResConfig", &ResManager::ResConfig)
        .Property("BaseResConfig", &ResManager::BaseResConfig)
        .Method("ClearOnUpdate", &ResManager::ClearOnUpdate)
        .Method("RemoveUnusedRes", &ResManager::RemoveUnusedRes)
        .Method("ClearAllIEnumeratorTask", &ResManager::ClearAllIEnumeratorTask)
        .Method("ClearAll", &ResManager::ClearAll)
        .Method("PrintResInfo", &ResManager::PrintResInfo)
        .Property("ResCount", [](const ResManager& manager) { return manager.ResList().size(); })
        .Property("Version", [](const ResManager& manager) {
            // The configuration is tested before its version is read, so a manager without one
            // gives nil instead of failing.
            return manager.ResConfig() ? std::optional(manager.ResConfig()->version) : std::nullopt;
        });
}

// Unlike the manager, a loader is made by the script itself, and each New gives a separate one.
// For an asynchronous load the order of calls matters: names go in through AddToLoad first, and
// LoadAsync then starts them; a name added later waits for the next LoadAsync.
void RegisterResLoader(lua::BindingRegistry& registry) {
    registry.Class<ResLoader>("", "ResLoader")
        .Constructor<>()
        .Method("LoadSceneObject", &ResLoader::LoadSceneObject)
        .Describe("", {"assetName"})
        .Method("LoadTextAsset", &ResLoader::LoadTextAsset)
        .Describe("", {"assetName"})
        .Method("LoadTexture", &ResLoader::LoadTexture)
        .Describe("", {"assetName"})
        .Method("LoadSpriteAtlas", &ResLoader::LoadSpriteAtlas)
        .Describe("", {"assetName"})
        .Method("LoadSprite", &ResLoader::LoadSprite)
        .Describe("", {"assetName"})
        .Method("LoadSingleSprite", &ResLoader::LoadSingleSprite)
        .Describe("The same as LoadSprite", {"assetName"})
        .Method("LoadShader", &ResLoader::LoadShader)
        .Describe("", {"assetName"})
        .Method("LoadAudioClip", &ResLoader::LoadAudioClip)
        .Describe("", {"assetName"})
        .Method("LoadJsonSync", &ResLoader::LoadJsonSync)
        .Describe("The text asset's text, decrypted when it is encrypted; nil when missing", {"fileName"})
        .Method("LoadAnimationClip", &ResLoader::LoadAnimationClip)
        .Describe("The animation clip in the text asset (a .anim.json file); nil when missing", {"assetName"})
        .Method("LoadAnimatorController", &ResLoader::LoadAnimatorController)
        .Describe("The animator controller in the text asset (a .controller.json file), its clips loaded by "
                  "asset name; nil when missing",
                  {"assetName"})
        .Method("AddToLoad", &ResLoader::AddToLoad)
        .Describe("Adds the asset to the next LoadAsync", {"assetName"})
        .Method("LoadAsync",
                [](ResLoader& loader, std::optional<std::function<void()>> listener) {
                    // Without a listener, value_or turns nullptr into an empty std::function, so
                    // the loader must test it before calling.
                    loader.LoadAsync(listener.value_or(nullptr));
                })
        .Describe("Loads what AddToLoad added, then calls the listener", {"listener"})
        .Property("Progress", &ResLoader::Progress)
        .Method("IsAsset", &ResLoader::IsAsset)
        .Describe("", {"assetName"})
        .Method("LoadObject", &ResLoader::LoadObject)
        .Describe("Loads the asset now, as an object of the type given", {"assetName", "assetType"})
        // One name for both forms: a full name, or a list of them (nil: an absent list).
        .Method("ReleaseRes",
                [](ResLoader& loader, lua_State* L) {
                    using lua::bind::Converter;
                    // Nil lets go of nothing; dropping everything the loader holds takes
                    // ReleaseAllRes.
                    if (lua_isnoneornil(L, 2)) return;
                    if (lua_istable(L, 2)) {
                        // The whole list is converted before the loader is called, so a list with
                        // an element that is not a name fails before anything is released.
                        loader.ReleaseRes(Converter<std::vector<std::string>>::Get(L, 2));
                    } else {
                        loader.ReleaseRes(Converter<std::string>::Get(L, 2));
                    }
                })
        .Describe("Lets go of the resource of a full name, or of each name of a list, last first",
                  {"fullNameOrNames"})
        .Method("ReleaseAllRes", &ResLoader::ReleaseAllRes)
        .Method("Dispose", &ResLoader::Dispose)
        .Method("Dump", &ResLoader::Dump);
}

}  // namespace

// The one entry point of these bindings; the group functions are local to this source. A new group
// must be called here, or its classes stay unknown to scripts.
void RegisterResExports(lua::BindingRegistry& registry) {
    RegisterResConfig(registry);
    RegisterPackageTables(registry);
    RegisterResObjects(registry);
    RegisterResManager(registry);
    RegisterResLoader(registry);
}

}  // namespace zef
