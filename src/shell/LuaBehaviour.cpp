/*
 * Gives a scene object its own script environment and keeps the script's lifecycle functions as
 * callbacks. Awake does all the setup in a fixed order: resolve paths, build the environment, run
 * the file, then pick up the functions it defined. The later hooks only call what Awake stored,
 * and OnDestroy releases it. An empty callback means there is nothing to call, which also covers
 * hooks that run before Awake or after release.
 */
#include "shell/LuaBehaviour.h"

#include <stdexcept>

#include "lua/LuaRuntime.h"
#include "shell/BindingPaths.h"
#include "shell/LuaManager.h"

namespace zef {
namespace {

// Awake calls this first, so with no manager or no runtime it throws before any injection path is
// consumed.
lua::LuaRuntime& CurrentRuntime() {
    LuaManager* manager = LuaManager::Instance();
    lua::LuaRuntime* runtime = manager == nullptr ? nullptr : manager->LuaRuntime();
    if (runtime == nullptr) throw std::logic_error("LuaBehaviour: there is no Lua runtime");
    return *runtime;
}

// An expired reference is not the only dead case: an object can be destroyed while something still
// holds its memory, so IsAlive is asked too.
engine::GameObject* LiveObject(const std::weak_ptr<engine::GameObject>& reference) {
    std::shared_ptr<engine::GameObject> object = reference.lock();
    return object != nullptr && object->IsAlive() ? object.get() : nullptr;
}

// Only the script's own functions count: read through the environment's metatable, a name
// the script does not define would find a global function of that name.
class OwnFields : public lua::LuaTable {
  public:
    explicit OwnFields(const lua::LuaTable& table) : lua::LuaTable(table) {}

    // Empty when the field is nil; throws ConversionError for a value that is not a function.
    lua::LuaCallback<void()> Function(const char* name) const {
        lua::LuaCallback<void()> function;
        Protect("LuaBehaviour script function", [&](lua_State* L) {
            Push(L);
            lua_pushstring(L, name);
            // The name is on top of the stack, so the table is at -2; lua_rawget replaces the name
            // with the value, which is then read at -1.
            lua_rawget(L, -2);
            function = lua::bind::Converter<lua::LuaCallback<void()>>::Get(L, -1);
        });
        return function;
    }
};

}  // namespace

void LuaBehaviour::Awake() {
    lua::LuaRuntime& runtime = CurrentRuntime();
    ResolveInjectionPaths();
    MakeEnvironment(runtime);
    RunScript(runtime);
    // Functions can be read only after the chunk has run, since running it defines them. They are
    // all taken before awake is called, so a script that reassigns `update` inside awake still
    // gets the earlier function called.
    const ScriptCallback awake = ReadScriptFunction("awake");
    luaStart = ReadScriptFunction("start");
    luaUpdate = ReadScriptFunction("update");
    luaOnDestroy = ReadScriptFunction("onDestroy");
    luaOnGUI = ReadScriptFunction("onGUI");
    if (awake) awake();
}

void LuaBehaviour::ResolveInjectionPaths() {
    for (const std::string& entry : InjectionPaths) {
        const auto equals = entry.find('=');
        const std::string name = entry.substr(0, equals);
        // Checked before equals + 1 is used, which would wrap to 0 without an '='. Only the first
        // '=' separates, so "btn=Panel/Start" gives name "btn" and path "Panel/Start".
        if (equals == std::string::npos || name.empty()) {
            throw std::runtime_error("LuaBehaviour: injection '" + entry + "' is not name=path");
        }
        engine::GameObject* target = nullptr;
        try {
            target = &FindByRelativePath(*gameObject(), entry.substr(equals + 1));
        } catch (const std::runtime_error& error) {
            // Rethrown to add the injection's name, which the path lookup doesn't know.
            throw std::runtime_error("LuaBehaviour: injection '" + name + "': " + error.what());
        }
        Injections.push_back({name, engine::WeakOf(target)});
    }
    // The entries now live in Injections; leaving them here would append them again if this ran
    // twice.
    InjectionPaths.clear();
}

void LuaBehaviour::MakeEnvironment(lua::LuaRuntime& runtime) {
    mScriptEnv = runtime.NewTable();
    lua::LuaTable meta = runtime.NewTable();
    meta.Set("__index", runtime.Global());
    mScriptEnv.SetMetatable(meta);
    // Set before the injections, so an injection named "self" replaces the component.
    mScriptEnv.Set("self", this);
    for (const Injection& injection : Injections) mScriptEnv.Set(injection.name, LiveObject(injection.value));
}

void LuaBehaviour::RunScript(lua::LuaRuntime& runtime) {
    std::string path = LuaFilePath;
    // LoadLua appends ".lua" itself and returns nothing for an absent script, but throws when the
    // archive holding it cannot be read.
    const std::optional<std::string> bytes = LuaManager::Instance()->LoadLua(path);
    if (!bytes) throw std::runtime_error("LuaBehaviour: script '" + LuaFilePath + "' not found");
    runtime.DoBuffer(*bytes, LuaFilePath, mScriptEnv);
}

// A missing function gives an empty callback, while a script that sets, say, `update = 5` makes
// Awake throw.
LuaBehaviour::ScriptCallback LuaBehaviour::ReadScriptFunction(const char* name) const {
    return OwnFields(mScriptEnv).Function(name);
}

void LuaBehaviour::Start() {
    if (luaStart) luaStart();
}

void LuaBehaviour::Update() {
    if (luaUpdate) luaUpdate();
}

void LuaBehaviour::OnGUI() {
    if (luaOnGUI) luaOnGUI();
}

// The local's destructor runs after onDestroy returns or while its exception unwinds, so the
// script still has its environment during the call and the exception still reaches the caller.
void LuaBehaviour::OnDestroy() {
    // The script world of this object goes even when its onDestroy fails.
    struct ReleaseAtEnd {
        LuaBehaviour& behaviour;
        ~ReleaseAtEnd() { behaviour.ReleaseScript(); }
    } release{*this};
    if (luaOnDestroy) luaOnDestroy();
}

// Afterwards every hook finds an empty callback and does nothing; LuaFilePath is kept.
void LuaBehaviour::ReleaseScript() {
    luaStart = {};
    luaUpdate = {};
    luaOnDestroy = {};
    luaOnGUI = {};
    mScriptEnv = {};
    Injections.clear();
}

}  // namespace zef
