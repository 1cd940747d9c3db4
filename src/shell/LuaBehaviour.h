#pragma once
// Runs one script file for one scene object, in an environment table of its own, and forwards
// the object's lifecycle to the functions the script defines.
//
// Awake takes the current runtime from LuaManager, makes the environment (its own top-level
// assignments stay in it; other names are read from the runtime's globals), sets "self" to
// this component and each injection's name to its scene object (a later entry of the same
// name wins), loads `LuaFilePath` through LuaManager::LoadLua (encrypted files are
// decrypted) and runs it in the environment under the chunk name `LuaFilePath`. It then
// calls the script's "awake"; Start, Update, OnGUI and OnDestroy call "start", "update",
// "onGUI" and "onDestroy" when the script defines them. OnDestroy afterwards drops the
// functions, the environment and the injections.
//
// A missing script, or one that fails to compile or run, makes Awake throw; nothing is
// called later. An error in a script function comes out of the hook that called it. The
// functions turn dead when their runtime is destroyed (a soft restart): calling them does
// nothing. Main thread only.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "lua/LuaRef.h"
#include "shell/Injection.h"

namespace zef::lua {
class LuaRuntime;
}

namespace zef {

class LuaBehaviour : public engine::Behaviour {
  public:
    // The engine makes the component with its editor-set values, before Awake.
    explicit LuaBehaviour(std::string luaFilePath = {}, std::vector<Injection> injections = {})
        : LuaFilePath(std::move(luaFilePath)), Injections(std::move(injections)) {}

    // The module name of the script file, without ".lua".
    std::string LuaFilePath;
    std::vector<Injection> Injections;
    // Injections as scene object templates give them: "name=Child/Grandchild", a path of
    // children below this component's scene object ("name=." for the object itself). Awake
    // appends them to Injections, in order, and throws when a path names no object.
    std::vector<std::string> InjectionPaths;

    // Empty before Awake and after OnDestroy.
    const lua::LuaTable& scriptEnv() const { return mScriptEnv; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

  private:
    using ScriptCallback = lua::LuaCallback<void()>;

    void ResolveInjectionPaths();
    void MakeEnvironment(lua::LuaRuntime& runtime);
    void RunScript(lua::LuaRuntime& runtime);
    ScriptCallback ReadScriptFunction(const char* name) const;
    void ReleaseScript();

    lua::LuaTable mScriptEnv;
    ScriptCallback luaStart;
    ScriptCallback luaUpdate;
    ScriptCallback luaOnDestroy;
    ScriptCallback luaOnGUI;
};

}  // namespace zef
