/*
 * Publishes the resource layer to Lua through a binding registry. RegisterResExports is the one
 * entry point and runs four groups in turn: resource objects, configuration, manager and loader.
 * The bindings are thin lambdas that forward to the C++ objects and keep no state of their own;
 * where C++ has an optional argument or a value that may be absent, they translate it with
 * std::optional. Scripts normally make a ResLoader, load through it and release it, while the
 * manager bindings act on the table that all loaders share.
 */
#include "res/lua_res.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "res/AssetRes.h"
#include "res/BundleRes.h"
#include "res/NetImageRes.h"
#include "res/ResConfig.h"
#include "res/ResFactory.h"
#include "res/ResLoader.h"
#include "res/ResManager.h"
#include "res/ResourcesRes.h"

namespace zef {

namespace {

void RegisterResObjects(lua::BindingRegistry& registry) {
    registry.Enum<ResState>(
        "", "ResState",
        {{"Waiting", ResState::Waiting}, {"Loading", ResState::Loading}, {"Ready", ResState::Ready}});
    // Scripts can read RefCount but get no method here to change it. Calling LoadSync, LoadAsync
    // or ReleaseRes on a resource acts on the shared object directly, without a loader's
    // bookkeeping, so other holders of the same resource see the effect.
    registry.Class<IRes>("", "IRes")
        .Property("FullName", [](const IRes& res) { return res.FullName(); })
        .Property("AssetName", [](const IRes& res) { return res.AssetName(); })
        .Property("State", [](const IRes& res) { return res.State(); })
        .Property("Progress", [](const IRes& res) { return res.Progress(); })
        .Property("RefCount", [](const IRes& res) { return res.RefCount(); })
        .Method("LoadSync", [](IRes& res) { return res.LoadSync(); })
        .Method("LoadAsync", [](IRes& res) { res.LoadAsync(); })
        .Method("ReleaseRes", [](IRes& res) { return res.ReleaseRes(); })
        .Method("UnloadImage", [](IRes& res, bool flag) { return res.UnloadImage(flag); })
        .Method("IsDependResLoadFinish", [](const IRes& res) { return res.IsDependResLoadFinish(); })
        .Method("GetDependResList",
                [](const IRes& res) {
                    // A null pointer means there is no list and becomes an absent value, which
                    // stays distinct from an empty list. Otherwise the names are copied, so a
                    // script cannot change the resource's own list.
                    const std::vector<std::string>* depends = res.GetDependResList();
                    return depends ? std::optional(*depends) : std::nullopt;
                })
        .Method("ToString", [](const IRes& res) {
            // ToString is reached through Res, so an IRes of another kind falls back to its full
            // name.
            const auto* base = dynamic_cast<const Res*>(&res);
            return base ? base->ToString() : res.FullName();
        });
    registry.Class<BundleRes>("", "BundleRes").Base<IRes>().Property("md5", [](const BundleRes& res) {
        return res.md5();
    });
    registry.Class<AssetRes>("", "AssetRes").Base<IRes>().Property("BundleName", [](const AssetRes& res) {
        return res.BundleName();
    });
    registry.Class<ResourcesRes>("", "ResourcesRes")
        .Base<IRes>()
        .StaticProperty(
            "RouteName", [] { return ResourcesRes::RouteName; },
            [](std::string name) { ResourcesRes::RouteName = std::move(name); });
    registry.Class<NetImageRes>("", "NetImageRes")
        .Base<IRes>()
        .StaticProperty(
            "RouteName", [] { return NetImageRes::RouteName; },
            [](std::string name) { NetImageRes::RouteName = std::move(name); })
        .StaticProperty("SavePath", [] { return NetImageRes::SavePath(); })
        .Property("url", [](const NetImageRes& res) { return res.url(); })
        .Property("md5Name", [](const NetImageRes& res) { return res.md5Name(); });
    // GetOrCreateRes is what records a new object in the manager's table, and this call goes round
    // it. The object is therefore not found by GetRes and not swept by RemoveUnusedRes; whoever
    // keeps it must release it. The type is left open, and a name the factory cannot use gives
    // null.
    registry.Class<ResFactory>("", "ResFactory").Static("Create", [](std::string fullName) {
        return ResFactory::Create(fullName, std::nullopt);
    });
}

void RegisterResConfig(lua::BindingRegistry& registry) {
    // No constructor is registered, and the manager's bindings hand scripts only the version
    // rather than its whole configuration.
    registry.Class<ResConfig>("", "ResConfig")
        .StaticProperty("RES_CONFIG_NAME", [] { return std::string(ResConfig::RES_CONFIG_NAME); })
        .Field("version", &ResConfig::version)
        .Field("gid", &ResConfig::gid)
        .Field("complete", &ResConfig::complete)
        .Field("baseCode", &ResConfig::baseCode)
        .Field("versionCode", &ResConfig::versionCode)
        .Field("patchCode", &ResConfig::patchCode)
        .Field("packages", &ResConfig::packages)
        .Field("cloudPackages", &ResConfig::cloudPackages);
}

void RegisterResManager(lua::BindingRegistry& registry) {
    // Reading Instance makes the manager if there is none yet. RemoveUnusedRes sweeps at once
    // instead of on the next Update, but does nothing unless ClearOnUpdate has been called first.
    registry.Class<ResManager>("", "ResManager")
        .Base<engine::Component>()
        .StaticProperty("Instance", [] { return ResManager::Instance(); })
        .Method("Init", [](ResManager& manager) { manager.Init(); })
        .Method("LoadGroupData", [](ResManager& manager, std::string name) { manager.LoadGroupData(name); })
        .Method("ClearGroupData", [](ResManager& manager) { manager.ClearGroupData(); })
        .Method("IsAsset", [](const ResManager& manager, std::string name) { return manager.IsAsset(name); })
        .Method("IsPackage", [](ResManager& manager, std::string name) { return manager.IsPackage(name); })
        .Method("GetRes",
                [](ResManager& manager, std::string name, std::optional<bool> createNew) {
                    // Leaving out createNew means a lookup only, with a miss logged and null
                    // returned. No reference is counted for the script in either case: a resource
                    // with a count of 0 is unloaded by the next marked sweep even while the script
                    // still has the object, so content that must stay loaded should come from a
                    // ResLoader.
                    return manager.GetRes(name, std::nullopt, createNew.value_or(false));
                })
        .Method("ClearOnUpdate", [](ResManager& manager) { manager.ClearOnUpdate(); })
        .Method("RemoveUnusedRes", [](ResManager& manager) { manager.RemoveUnusedRes(); })
        .Method("ClearAllIEnumeratorTask", [](ResManager& manager) { manager.ClearAllIEnumeratorTask(); })
        .Method("ClearAll", [](ResManager& manager) { manager.ClearAll(); })
        .Method("PrintResInfo", [](const ResManager& manager) { manager.PrintResInfo(); })
        .Property("ResCount", [](const ResManager& manager) { return manager.ResList().size(); })
        .Property("Version", [](const ResManager& manager) {
            // Absent until an Init has found a configuration, so scripts must expect no value
            // before then.
            return manager.ResConfig() ? std::optional(manager.ResConfig()->version) : std::nullopt;
        });
}

void RegisterResLoader(lua::BindingRegistry& registry) {
    // Each script can construct its own loader, whose references last until it releases them or is
    // destroyed. Calling ReleaseAllRes or Dispose gives them back at a known moment instead of
    // leaving it to the loader's lifetime. Only the single-name ReleaseRes is bound, and it
    // expects the full name even when the load used a nick name.
    registry.Class<ResLoader>("", "ResLoader")
        .Constructor<>()
        .Method("LoadSceneObject",
                [](ResLoader& loader, std::string name) { return loader.LoadSceneObject(name); })
        .Method("LoadTextAsset",
                [](ResLoader& loader, std::string name) { return loader.LoadTextAsset(name); })
        .Method("LoadTexture", [](ResLoader& loader, std::string name) { return loader.LoadTexture(name); })
        .Method("LoadSpriteAtlas",
                [](ResLoader& loader, std::string name) { return loader.LoadSpriteAtlas(name); })
        .Method("LoadSprite", [](ResLoader& loader, std::string name) { return loader.LoadSprite(name); })
        .Method("LoadSingleSprite",
                [](ResLoader& loader, std::string name) { return loader.LoadSingleSprite(name); })
        .Method("LoadShader", [](ResLoader& loader, std::string name) { return loader.LoadShader(name); })
        .Method("LoadAudioClip",
                [](ResLoader& loader, std::string name) { return loader.LoadAudioClip(name); })
        .Method("LoadJsonSync", [](ResLoader& loader, std::string name) { return loader.LoadJsonSync(name); })
        .Method("AddToLoad", [](ResLoader& loader, std::string name) { loader.AddToLoad(name); })
        .Method("LoadAsync",
                [](ResLoader& loader, std::optional<std::function<void()>> listener) {
                    // A missing listener becomes an empty std::function, so a script may start a
                    // load and poll Progress instead. Names have to be given to AddToLoad before
                    // this call.
                    loader.LoadAsync(listener.value_or(nullptr));
                })
        .Property("Progress", [](const ResLoader& loader) { return loader.Progress(); })
        .Method("IsAsset", [](const ResLoader& loader, std::string name) { return loader.IsAsset(name); })
        .Method("ReleaseRes", [](ResLoader& loader, std::string name) { loader.ReleaseRes(name); })
        .Method("ReleaseAllRes", [](ResLoader& loader) { loader.ReleaseAllRes(); })
        .Method("Dispose", [](ResLoader& loader) { loader.Dispose(); })
        .Method("Dump", [](const ResLoader& loader) { loader.Dump(); });
}

}  // namespace

void RegisterResExports(lua::BindingRegistry& registry) {
    RegisterResObjects(registry);
    RegisterResConfig(registry);
    RegisterResManager(registry);
    RegisterResLoader(registry);
}

}  // namespace zef
