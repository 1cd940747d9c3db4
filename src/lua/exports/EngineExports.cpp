#include "lua/exports/EngineExports.h"

#include <climits>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "engine/app/Application.h"
#include "engine/app/Input.h"
#include "engine/app/Screen.h"
#include "engine/log/EngineLog.h"
#include "engine/loop/Player.h"
#include "engine/loop/Time.h"
#include "engine/object/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "lua/exports/GuiExports.h"
#include "lua/exports/PhysicsExports.h"
#include "lua/exports/RenderExports.h"
#include "lua/exports/TweenExports.h"
#include "lua/exports/UiEngineExports.h"
#include "lua/templates/TemplateExports.h"

namespace zef::lua {
namespace {

using namespace zef::engine;

// The exit code a script quits with: none is 0; a whole number (or numeric text, as Lua
// reads it) goes as it is; anything else quits with the highest code, with a warning.
int ScriptExitCode(lua_State* L) {
    if (lua_isnoneornil(L, 1)) return 0;
    if (lua_isnumber(L, 1)) {
        const lua_Number code = lua_tonumber(L, 1);
        if (std::trunc(code) == code && code >= INT_MIN && code <= INT_MAX) return static_cast<int>(code);
    }
    const char* given = lua_isnumber(L, 1) ? lua_tostring(L, 1) : luaL_typename(L, 1);
    EngineLog::Warning(std::string("Application.Quit(") + given +
                       "): an exit code is a whole number from 0 to 255; quitting with 255");
    return Application::kMaxExitCode;
}

World& CurrentWorld() {
    Player* player = Player::Current();
    if (player == nullptr) throw std::logic_error("there is no player, so no world of scene objects");
    return player->world();
}

// An exported component class by its name ("LuaBehaviour") or full name ("Zef.LuaBehaviour").
const bind::ClassInfo& ComponentClass(std::string_view typeName) {
    const BindingRegistry& registry = BindingRegistry::Instance();
    const bind::ClassInfo* component = registry.Find(typeid(Component));
    const bind::ClassInfo* found = registry.Find(typeName);
    for (const auto& info : registry.Classes()) {
        if (found == nullptr && info->name == typeName) found = info.get();
    }
    if (found == nullptr || !found->IsA(component)) {
        throw std::invalid_argument("no component type named '" + std::string(typeName) + "'");
    }
    return *found;
}

Component* AddComponentByName(GameObject& object, std::string_view typeName) {
    const bind::ClassInfo& info = ComponentClass(typeName);
    if (info.addComponent == nullptr) {
        throw std::invalid_argument("component type '" + std::string(typeName) +
                                    "' cannot be added by scripts");
    }
    return info.addComponent(object);
}

Component* GetComponentByName(const GameObject& object, std::string_view typeName) {
    const bind::ClassInfo& wanted = ComponentClass(typeName);
    const bind::ClassInfo& base = bind::InfoOf<Component>();
    for (const auto& component : object.components()) {
        if (!component->IsAlive()) continue;
        const bind::ClassInfo* info = &base;
        void* raw = component.get();
        bind::ResolveDynamicClass(info, raw);
        if (info->IsA(&wanted)) return component.get();
    }
    return nullptr;
}

void RegisterGeometry(BindingRegistry& registry) {
    registry.Class<Vector2>("Engine", "Vector2")
        .Static("New",
                [](float x, float y) {
                    return Vector2{x, y};
                })
        .Field("x", &Vector2::x)
        .Field("y", &Vector2::y);
    registry.Class<Vector3>("Engine", "Vector3")
        .Static("New",
                [](float x, float y, float z) {
                    return Vector3{x, y, z};
                })
        .Field("x", &Vector3::x)
        .Field("y", &Vector3::y)
        .Field("z", &Vector3::z);
    registry.Class<Quaternion>("Engine", "Quaternion")
        .Static("Euler", &Quaternion::Euler)
        .Static("Identity", &Quaternion::Identity)
        .Field("x", &Quaternion::x)
        .Field("y", &Quaternion::y)
        .Field("z", &Quaternion::z)
        .Field("w", &Quaternion::w);
    registry.Class<Rect>("Engine", "Rect")
        .Static("New", [](float x, float y, float width, float height) { return Rect{x, y, width, height}; })
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height);
}

void RegisterSceneObjects(BindingRegistry& registry) {
    registry.Class<Object>("Engine", "Object")
        .Property("name", &Object::name, &Object::SetName)
        .Method("GetInstanceID", &Object::GetInstanceID);
    registry.Class<GameObject>("Engine", "GameObject")
        .Base<Object>()
        .Static("New", [](std::string name,
                          GameObject* parent) { return CurrentWorld().CreateGameObject(name, parent); })
        .Static("Find", [](std::string_view name) { return CurrentWorld().Find(name); })
        .Static("FindByPath", [](std::string_view path) { return CurrentWorld().FindByPath(path); })
        .Static("Destroy", [](Object* object) { CurrentWorld().Destroy(object); })
        .Static("DestroyImmediate", [](Object* object) { CurrentWorld().DestroyImmediate(object); })
        .Static("DontDestroyOnLoad", [](GameObject* object) { CurrentWorld().DontDestroyOnLoad(object); })
        .Property("activeSelf", &GameObject::activeSelf)
        .Property("activeInHierarchy", &GameObject::activeInHierarchy)
        .Property("transform", &GameObject::transform)
        .Property("rectTransform", &GameObject::rectTransform)
        .Method("AddRectTransform", &GameObject::AddRectTransform)
        .Property("parent", &GameObject::parent, &GameObject::SetParent)
        .Property("path", &GameObject::Path)
        .Method("SetActive", &GameObject::SetActive)
        .Method("SetParent", &GameObject::SetParent)
        .Method("FindChild", &GameObject::FindChild)
        .Method("AddComponent", &AddComponentByName)
        .Method("GetComponent", &GetComponentByName)
        .Method("Destroy", [](GameObject& object) { object.world().Destroy(&object); });
    registry.Class<Component>("Engine", "Component")
        .Base<Object>()
        .Property("gameObject", &Component::gameObject)
        .Property("transform", &Component::transform)
        .Property("isActiveAndEnabled", &Component::isActiveAndEnabled);
    registry.Class<Behaviour>("Engine", "Behaviour")
        .Base<Component>()
        .Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
    registry.Class<Transform>("Engine", "Transform")
        .OwnedBy([](Transform& transform) { return &transform.gameObject(); })
        .Property("gameObject", &Transform::gameObject)
        .Property("parent", &Transform::parent)
        .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
        .Property("position", &Transform::position, &Transform::SetPosition)
        .Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation)
        .Property("rotation", &Transform::rotation, &Transform::SetRotation)
        .Property("localScale", &Transform::localScale, &Transform::SetLocalScale)
        .Property("lossyScale", &Transform::lossyScale)
        .Method("TransformPoint", &Transform::TransformPoint)
        .Method("InverseTransformPoint", &Transform::InverseTransformPoint);
}

void RegisterAppFacts(BindingRegistry& registry) {
    registry.Enum<RuntimePlatform>("Engine", "RuntimePlatform",
                                   {{"LinuxPlayer", RuntimePlatform::LinuxPlayer},
                                    {"WindowsPlayer", RuntimePlatform::WindowsPlayer},
                                    {"OSXPlayer", RuntimePlatform::OSXPlayer},
                                    {"Android", RuntimePlatform::Android},
                                    {"IPhonePlayer", RuntimePlatform::IPhonePlayer},
                                    {"LinuxEditor", RuntimePlatform::LinuxEditor},
                                    {"WindowsEditor", RuntimePlatform::WindowsEditor},
                                    {"OSXEditor", RuntimePlatform::OSXEditor}});
    registry.Enum<NetworkReachability>(
        "Engine", "NetworkReachability",
        {{"NotReachable", NetworkReachability::NotReachable},
         {"ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork},
         {"ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork}});
    registry.Class<Application>("Engine", "Application")
        .StaticProperty("platform", &Application::platform)
        .StaticProperty("isEditor", &Application::isEditor)
        .StaticProperty("isPlaying", &Application::isPlaying)
        .StaticProperty("hasWindow", &Application::hasWindow)
        .StaticProperty("dataPath", &Application::dataPath)
        .StaticProperty("streamingAssetsPath", &Application::streamingAssetsPath)
        .StaticProperty("persistentDataPath", &Application::persistentDataPath)
        .StaticProperty("deviceName", &Application::deviceName)
        .StaticProperty("commandLineArgs", &Application::commandLineArgs)
        .StaticProperty("internetReachability", &Application::internetReachability)
        .Static("OpenURL", &Application::OpenURL)
        .Static("Quit", [](lua_State* L) { Application::Quit(ScriptExitCode(L)); })
        .Describe("Quits after this frame (0 without a code); a code that is not a whole number from 0 to 255 "
                  "quits with 255, with a warning",
                  {"exitCode"});
    registry.Class<Time>("Engine", "Time")
        .StaticProperty("time", &Time::time)
        .StaticProperty("deltaTime", &Time::deltaTime)
        .StaticProperty("unscaledDeltaTime", &Time::unscaledDeltaTime)
        .StaticProperty("fixedDeltaTime", &Time::fixedDeltaTime, &Time::SetFixedDeltaTime)
        .StaticProperty("timeScale", &Time::timeScale, &Time::SetTimeScale)
        .StaticProperty("realtimeSinceStartup", &Time::realtimeSinceStartup)
        .StaticProperty("frameCount", &Time::frameCount);
    registry.Class<Input>("Engine", "Input")
        .StaticProperty("mousePosition", &Input::mousePosition)
        .Static("GetMouseButton", &Input::GetMouseButton);
    registry.Class<Screen>("Engine", "Screen")
        .StaticProperty("width", &Screen::width)
        .StaticProperty("height", &Screen::height)
        .StaticProperty("fullScreen", &Screen::fullScreen)
        .StaticProperty("safeArea", &Screen::safeArea)
        .Static("SetResolution", &Screen::SetResolution);
    registry.Enum<LogType>("Engine", "LogType",
                           {{"Error", LogType::Error},
                            {"Assert", LogType::Assert},
                            {"Warning", LogType::Warning},
                            {"Log", LogType::Info},
                            {"Exception", LogType::Exception}});
    registry.Class<EngineLog>("Engine", "Log")
        .Static("Info", &EngineLog::Info)
        .Static("Warning", &EngineLog::Warning)
        .Static("Error", &EngineLog::Error);
}

// The settings store; the default values are optional as in the host API.
void RegisterPlayerPrefs(BindingRegistry& registry) {
    registry.Class<PlayerPrefs>("Engine", "PlayerPrefs")
        .Static("GetString",
                [](std::string key, std::optional<std::string> fallback) {
                    return PlayerPrefs::GetString(key, fallback.value_or(""));
                })
        .Static("SetString", &PlayerPrefs::SetString)
        .Static("GetInt",
                [](std::string key, std::optional<int> fallback) {
                    return PlayerPrefs::GetInt(key, fallback.value_or(0));
                })
        .Static("SetInt", &PlayerPrefs::SetInt)
        .Static("GetFloat",
                [](std::string key, std::optional<float> fallback) {
                    return PlayerPrefs::GetFloat(key, fallback.value_or(0.0f));
                })
        .Static("SetFloat", &PlayerPrefs::SetFloat)
        .Static("HasKey", &PlayerPrefs::HasKey)
        .Static("DeleteKey", &PlayerPrefs::DeleteKey)
        .Static("DeleteAll", &PlayerPrefs::DeleteAll)
        .Static("Save", &PlayerPrefs::Save);
}

}  // namespace

Component* AddComponentNamed(GameObject& object, std::string_view typeName) {
    return AddComponentByName(object, typeName);
}

void RegisterEngineExports(BindingRegistry& registry) {
    RegisterGeometry(registry);
    RegisterSceneObjects(registry);
    RegisterAppFacts(registry);
    RegisterPlayerPrefs(registry);
    RegisterTemplateExports(registry);
    RegisterRenderExports(registry);
    RegisterTweenExports(registry);
    RegisterPhysicsExports(registry);
    RegisterGuiExports(registry);
    RegisterUiEngineExports(registry);
}

}  // namespace zef::lua
