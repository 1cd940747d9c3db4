/*
 * Finds or creates the settings component, keeps its folder and file names inside their folder,
 * and gives SeedSystem its access to hooks, settings and routines. Each hook call first asks
 * IsUsable and otherwise takes a fallback. SeedSystem holds the component weakly, so GetSetting
 * and StartRoutine check on each call that it still exists and is alive: the first then falls back
 * to defaults, the second throws.
 */
#include "seed/SeedSetting.h"

#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/app/ContainedName.h"
#include "engine/assets/Resources.h"
#include "engine/loop/Player.h"
#include "seed/SeedSystem.h"
#include "seed/SeedTools.h"

#ifndef ZEF_SEED_CDN_URL
#error "ZEF_SEED_CDN_URL comes from src/seed/subsystem.cmake"
#endif

namespace zef::seed {
namespace {

// Built on the first call, so it is ready whenever a component's `Url` initializer asks for it.
// Components copy the value, so a later SetDefaultUrl reaches only those created afterwards.
std::string& DefaultUrlSetting() {
    static std::string url = ZEF_SEED_CDN_URL;
    return url;
}

// A folder or file name from a settings component must stay inside the cache folder.
std::string ContainedName(const std::string& name, const char* fallback) {
    // An empty name is refused like "../other", and both give the fallback. The check runs on each
    // call, so a name changed at run time is covered too.
    if (!name.empty() && zef::engine::IsContainedName(name)) return name;
    Log::Error("SeedSetting: \"{0}\" would leave the cache folder; using \"{1}\"", name, fallback);
    return fallback;
}

}  // namespace

SeedSetting* SeedSetting::GetSeedSetting() {
    zef::engine::Player* player = zef::engine::Player::Current();
    if (player == nullptr) throw std::logic_error("SeedSetting needs a running player");
    zef::engine::World& world = player->world();
    // Searching first lets a component placed in the scene win and keeps repeated calls from
    // adding a second one.
    if (auto* existing = world.FindObjectOfType<SeedSetting>()) return existing;
    zef::engine::GameObject* object = world.CreateGameObject("SeedSetting");
    auto* setting = object->AddComponent<SeedSetting>();
    world.DontDestroyOnLoad(object);
    return setting;
}

const std::string& SeedSetting::DefaultUrl() {
    return DefaultUrlSetting();
}
void SeedSetting::SetDefaultUrl(std::string url) {
    DefaultUrlSetting() = std::move(url);
}

std::filesystem::path SeedSetting::CachePath() const {
    return std::filesystem::path(zef::engine::Application::persistentDataPath()) /
           ContainedName(CacheDirName, "Seed");
}

std::string SeedSetting::SafeConfigFileName() const {
    return ContainedName(ConfigFileName, "solitaire_seed_config");
}

std::string SeedSetting::SafeVersionFileName() const {
    return ContainedName(VersionFileName, "solitaire_seed_version");
}

// The hooks of the game scripts, with the fallbacks for those the game did not set.

std::string SeedSystem::GetConstant(const std::string& key) {
    // IsUsable must come before the call: it also clears a hook of a closed world, and calling an
    // empty std::function throws. An empty result can mean no hook or an empty answer.
    return GetConstantFunc.IsUsable("GetConstantFunc") ? GetConstantFunc(key) : "";
}

std::string SeedSystem::LoadTextFile(const std::string& fileName) {
    // An exception from the hook goes to the caller; the built-in resources are tried only when no
    // hook is usable.
    if (LoadTextFileFunc.IsUsable("LoadTextFileFunc")) return LoadTextFileFunc(fileName);
    const auto asset = zef::engine::Resources::LoadText(fileName);
    if (!asset) throw std::runtime_error("no text asset \"" + fileName + "\" in the built-in resources");
    return asset->text();
}

void SeedSystem::TaEvent(const std::string& eventName, const std::string& data) {
    if (TaEventFunc.IsUsable("TaEventFunc")) TaEventFunc(eventName, data);
}

const SeedSetting& SeedSystem::GetSetting() {
    static const SeedSetting defaults;
    const auto setting = Setting.lock();
    return setting && setting->IsAlive() ? *setting : defaults;
}

// The routine is hosted by the component, which is how ResetForTesting can stop it.
zef::engine::RoutineHandle SeedSystem::StartRoutine(zef::engine::Routine routine) {
    const auto setting = Setting.lock();
    if (!setting || !setting->IsAlive())
        throw std::logic_error("the seed library has no settings component: SeedSystem.Init has not run");
    return setting->StartRoutine(std::move(routine));
}

}  // namespace zef::seed
