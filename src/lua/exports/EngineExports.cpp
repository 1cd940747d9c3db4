/*
 * Describes the host's engine API to Lua by filling a BindingRegistry with classes, enums,
 * properties and functions, some as plain pointers to host members and some as lambdas that
 * prepare the call first. RegisterEngineExports is the way in: it adds the groups defined here,
 * then those of the other export files. When a script later calls an entry, scene work goes to the
 * world of the player current at that moment, and component type names are resolved through the
 * same registry, so what is registered also decides what AddComponent and GetComponent can find.
 * Nothing is cached here between calls, and failures leave as C++ exceptions.
 */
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
    // Must come first: a missing or nil argument is not a number either, so further down it would
    // end as a warning and the highest code instead of a normal exit with 0.
    if (lua_isnoneornil(L, 1)) return 0;
    // lua_isnumber also accepts text that Lua can convert, so Quit("3") gives 3 just as Quit(3)
    // does.
    if (lua_isnumber(L, 1)) {
        const lua_Number code = lua_tonumber(L, 1);
        // The range test guards the cast, because converting a double outside the range of int is
        // undefined behaviour. 3.0 passes and gives 3; 2.5 fails the trunc test; 1e10 is whole but
        // too large. NaN fails because it never equals itself, and infinity equals its own trunc
        // but fails the range test. All the failing ones go on to the warning.
        if (std::trunc(code) == code && code >= INT_MIN && code <= INT_MAX) return static_cast<int>(code);
    }
    // Numbers are shown by value and everything else by type name, since lua_tostring gives null
    // for a table or a boolean. Quit(2.5) is reported as 2.5, Quit({}) as table, and Quit("abc")
    // as string, not as its text. lua_tostring may turn the argument slot into a string in place,
    // which is harmless because the number has already been read.
    const char* given = lua_isnumber(L, 1) ? lua_tostring(L, 1) : luaL_typename(L, 1);
    EngineLog::Warning(std::string("Application.Quit(") + given +
                       "): an exit code is a whole number from 0 to 255; quitting with 255");
    return Application::kMaxExitCode;
}

// The world is looked up on each call and not captured at registration, so the exports can be
// registered before a player exists. Without a player it throws; during a script's call
// StateHandle's C function wrapper turns that exception into a Lua error with this text. The
// reference belongs to the player and should not be kept.
World& CurrentWorld() {
    Player* player = Player::Current();
    if (player == nullptr) throw std::logic_error("there is no player, so no world of scene objects");
    return player->world();
}

// An exported component class by its name ("LuaBehaviour") or full name ("Zef.LuaBehaviour").
const bind::ClassInfo& ComponentClass(std::string_view typeName) {
    // The lookup uses the registry singleton, not the registry handed to the Register functions,
    // so names resolve only if those functions filled that same instance.
    const BindingRegistry& registry = BindingRegistry::Instance();
    const bind::ClassInfo* component = registry.Find(typeid(Component));
    const bind::ClassInfo* found = registry.Find(typeName);
    // The short name is tried only when the direct lookup found nothing, and the first class in
    // registry order with that name wins. If two classes in different namespaces share a short
    // name, only the full name picks one of them reliably.
    for (const auto& info : registry.Classes()) {
        if (found == nullptr && info->name == typeName) found = info.get();
    }
    // One message covers an unknown name and a class that is exported but is no component.
    // "GameObject" is an example of the second: it is registered with Object as its base, so it
    // does not pass IsA for Component.
    if (found == nullptr || !found->IsA(component)) {
        throw std::invalid_argument("no component type named '" + std::string(typeName) + "'");
    }
    return *found;
}

// A name that passes ComponentClass is still not enough to create the component: the class must
// also carry an addComponent function. The two cases throw different messages, so a script can
// tell a misspelt name from a type it may not add.
Component* AddComponentByName(GameObject& object, std::string_view typeName) {
    const bind::ClassInfo& info = ComponentClass(typeName);
    if (info.addComponent == nullptr) {
        throw std::invalid_argument("component type '" + std::string(typeName) +
                                    "' cannot be added by scripts");
    }
    return info.addComponent(object);
}

Component* GetComponentByName(const GameObject& object, std::string_view typeName) {
    // Resolved before the loop, so a wrong name throws even on an object without components, while
    // a valid name with no match gives nullptr.
    const bind::ClassInfo& wanted = ComponentClass(typeName);
    const bind::ClassInfo& base = bind::InfoOf<Component>();
    for (const auto& component : object.components()) {
        // A destroyed component can still be in the list, so it is skipped and a live one further
        // along can be found.
        if (!component->IsAlive()) continue;
        // The search starts from the static type Component, and ResolveDynamicClass takes both the
        // class and the pointer by reference to move them to the object's real exported class.
        // Both are set afresh for each component, because the last one's result must not be the
        // starting point for the next.
        const bind::ClassInfo* info = &base;
        void* raw = component.get();
        bind::ResolveDynamicClass(info, raw);
        // IsA accepts subclasses, so the order of the components decides: asking for "Behaviour"
        // gives the first live component whose class is Behaviour or derives from it, even if a
        // later one matches more closely.
        if (info->IsA(&wanted)) return component.get();
    }
    return nullptr;
}

// A Describe call belongs to the function registered just before it, so the two must stay together
// when entries are moved or inserted. An empty text leaves only the parameter names.
void RegisterGeometry(BindingRegistry& registry) {
    registry.Class<Vector2>("Engine", "Vector2")
        .Static("New",
                [](float x, float y) {
                    // A constructor has no address that could be passed to Static, so a lambda
                    // builds the value. Its parameters are floats while Lua numbers are doubles,
                    // so 0.1 arrives as the nearest float and may not compare equal to 0.1 in a
                    // script.
                    return Vector2{x, y};
                })
        .Describe("", {"x", "y"})
        .Field("x", &Vector2::x)
        .Field("y", &Vector2::y);
    registry.Class<Vector3>("Engine", "Vector3")
        .Static("New",
                [](float x, float y, float z) {
                    return Vector3{x, y, z};
                })
        .Describe("", {"x", "y", "z"})
        .Field("x", &Vector3::x)
        .Field("y", &Vector3::y)
        .Field("z", &Vector3::z);
    // There is no New taking raw components: Euler and Identity are the factories registered here,
    // so a script does not have to work out a valid x, y, z, w itself.
    registry.Class<Quaternion>("Engine", "Quaternion")
        .Static("Euler", &Quaternion::Euler)
        .Describe("The rotation of these angles in degrees about the axes",
                  {"xDegrees", "yDegrees", "zDegrees"})
        .Static("Identity", &Quaternion::Identity)
        .Field("x", &Quaternion::x)
        .Field("y", &Quaternion::y)
        .Field("z", &Quaternion::z)
        .Field("w", &Quaternion::w);
    registry.Class<Rect>("Engine", "Rect")
        .Static("New",
                [](float x, float y, float width, float height) {
                    return Rect{x, y, width, height};
                })
        .Describe("", {"x", "y", "width", "height"})
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height);
}

// Bases are registered before the classes that name them: Object, then GameObject and Component,
// then Behaviour.
void RegisterSceneObjects(BindingRegistry& registry) {
    registry.Class<Object>("Engine", "Object")
        .Property("name", &Object::name, &Object::SetName)
        .Method("GetInstanceID", &Object::GetInstanceID);
    // The static functions go through CurrentWorld and therefore throw when there is no player.
    // The Destroy method at the end asks the object for its own world instead and does not depend
    // on the current player. The parent property and the SetParent method share one setter, so a
    // change to it affects both.
    registry.Class<GameObject>("Engine", "GameObject")
        .Base<Object>()
        .Static("New", [](std::string name,
                          GameObject* parent) { return CurrentWorld().CreateGameObject(name, parent); })
        .Describe("A new active object at the root, or as the last child of parent", {"name", "parent"})
        .Static("Find", [](std::string_view name) { return CurrentWorld().Find(name); })
        .Describe("An active object by name, depth-first from the roots; a name with \"/\" is a path",
                  {"nameOrPath"})
        .Static("FindByPath", [](std::string_view path) { return CurrentWorld().FindByPath(path); })
        .Describe("The object at a path of names (\"a/b/c\") from a root, active or not", {"path"})
        .Static("Destroy", [](Object* object) { CurrentWorld().Destroy(object); })
        .Describe("Destroys a scene object or component at the end of the frame", {"object"})
        .Static("DestroyImmediate", [](Object* object) { CurrentWorld().DestroyImmediate(object); })
        .Describe("Destroys a scene object or component now", {"object"})
        .Static("DontDestroyOnLoad", [](GameObject* object) { CurrentWorld().DontDestroyOnLoad(object); })
        .Describe("Keeps the object's root when the next scene loads", {"object"})
        .Property("activeSelf", &GameObject::activeSelf)
        .Property("activeInHierarchy", &GameObject::activeInHierarchy)
        .Property("transform", &GameObject::transform)
        .Property("rectTransform", &GameObject::rectTransform)
        .Method("AddRectTransform", &GameObject::AddRectTransform)
        .Property("parent", &GameObject::parent, &GameObject::SetParent)
        .Property("path", &GameObject::Path)
        .Method("SetActive", &GameObject::SetActive)
        .Describe("", {"active"})
        .Method("SetParent", &GameObject::SetParent)
        .Describe("Moves the object under parent (nil: to the root)", {"parent"})
        .Method("FindChild", &GameObject::FindChild)
        .Describe("The first live direct child of that name", {"name"})
        .Method("AddComponent", &AddComponentByName)
        .Describe("Adds a component by its exported class name", {"typeName"})
        .Method("GetComponent", &GetComponentByName)
        .Describe("The first live component of that class (or a subclass)", {"typeName"})
        .Method("Destroy", [](GameObject& object) { object.world().Destroy(&object); });
    registry.Class<Component>("Engine", "Component")
        .Base<Object>()
        .Property("gameObject", &Component::gameObject)
        .Property("transform", &Component::transform)
        .Property("isActiveAndEnabled", &Component::isActiveAndEnabled);
    registry.Class<Behaviour>("Engine", "Behaviour")
        .Base<Component>()
        .Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
    // Transform names no base class here; OwnedBy links it to its game object instead. parent and
    // lossyScale have getters only: a script moves an object in the hierarchy through its
    // GameObject, and changes scale through localScale.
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
        .Describe("The point from local into world space", {"point"})
        .Method("InverseTransformPoint", &Transform::InverseTransformPoint)
        .Describe("The point from world into local space", {"point"});
}

void RegisterAppFacts(BindingRegistry& registry) {
    // The names scripts see are paired with the enumerators by hand, so a new enumerator stays
    // without a script name until a pair is added here.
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
    // Quit takes the raw lua_State because ScriptExitCode has to tell a missing argument, a number
    // and any other value apart; a typed int parameter could not carry that difference.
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
        .Describe("Logs the address; this host opens nothing", {"url"})
        .Static("Quit", [](lua_State* L) { Application::Quit(ScriptExitCode(L)); })
        .Describe(
            "Quits after this frame (0 without a code); a code that is not a whole number from 0 to 255 "
            "quits with 255, with a warning",
            {"exitCode"});
    // Only fixedDeltaTime and timeScale are given setters; the other values are for reading.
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
        .Static("GetMouseButton", &Input::GetMouseButton)
        .Describe("True while the button (0 primary, 1 secondary, 2 middle) is held", {"button"});
    registry.Class<Screen>("Engine", "Screen")
        .StaticProperty("width", &Screen::width)
        .StaticProperty("height", &Screen::height)
        .StaticProperty("fullScreen", &Screen::fullScreen)
        .StaticProperty("safeArea", &Screen::safeArea)
        .Static("SetResolution", &Screen::SetResolution)
        .Describe("", {"width", "height", "fullScreen"});
    // The script name Log stands for the enumerator Info, so the two names differ here on purpose
    // of the mapping and must not be matched by spelling.
    registry.Enum<LogType>("Engine", "LogType",
                           {{"Error", LogType::Error},
                            {"Assert", LogType::Assert},
                            {"Warning", LogType::Warning},
                            {"Log", LogType::Info},
                            {"Exception", LogType::Exception}});
    registry.Class<EngineLog>("Engine", "Log")
        .Static("Info", &EngineLog::Info)
        .Describe("", {"message"})
        .Static("Warning", &EngineLog::Warning)
        .Describe("", {"message"})
        .Static("Error", &EngineLog::Error)
        .Describe("", {"message"});
}

// The settings store; the default values are optional as in the host API.
void RegisterPlayerPrefs(BindingRegistry& registry) {
    // The getters take the fallback as an optional so that a script may leave it out, and value_or
    // fills the gap before the store is asked. For a key that is not set, GetInt("lives") gives 0
    // and GetInt("lives", 3) gives 3; for a stored key the fallback plays no part.
    registry.Class<PlayerPrefs>("Engine", "PlayerPrefs")
        .Static("GetString",
                [](std::string key, std::optional<std::string> fallback) {
                    return PlayerPrefs::GetString(key, fallback.value_or(""));
                })
        .Describe("The stored value, or the fallback (empty) when the key is not set",
                  {"key", "defaultValue"})
        .Static("SetString", &PlayerPrefs::SetString)
        .Describe("", {"key", "value"})
        .Static("GetInt",
                [](std::string key, std::optional<int> fallback) {
                    return PlayerPrefs::GetInt(key, fallback.value_or(0));
                })
        .Describe("The stored value, or the fallback (0) when the key is not set", {"key", "defaultValue"})
        .Static("SetInt", &PlayerPrefs::SetInt)
        .Describe("", {"key", "value"})
        .Static("GetFloat",
                [](std::string key, std::optional<float> fallback) {
                    return PlayerPrefs::GetFloat(key, fallback.value_or(0.0f));
                })
        .Describe("The stored value, or the fallback (0) when the key is not set", {"key", "defaultValue"})
        .Static("SetFloat", &PlayerPrefs::SetFloat)
        .Describe("", {"key", "value"})
        .Static("HasKey", &PlayerPrefs::HasKey)
        .Describe("", {"key"})
        .Static("DeleteKey", &PlayerPrefs::DeleteKey)
        .Describe("", {"key"})
        .Static("DeleteAll", &PlayerPrefs::DeleteAll)
        .Static("Save", &PlayerPrefs::Save);
}

}  // namespace

// Gives the lookup, which has internal linkage above, a name that other host code can link to. It
// keeps the same rules: nullptr for no match, an exception for an unknown type. A C++ caller
// outside a script call has to handle that exception itself.
Component* GetComponentNamed(const GameObject& object, std::string_view typeName) {
    return GetComponentByName(object, typeName);
}

// Throws for an unknown type and for one that scripts cannot add, so host code using it is bound
// by the same limits as a script.
Component* AddComponentNamed(GameObject& object, std::string_view typeName) {
    return AddComponentByName(object, typeName);
}

// The groups defined here run first, so Object, Component and Behaviour are already in the
// registry when the other export files add their classes. Pass BindingRegistry::Instance(), since
// component names are looked up there.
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
