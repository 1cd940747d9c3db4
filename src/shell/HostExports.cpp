#include "shell/HostExports.h"

#include "hotupdate/DownLoadExports.h"
#include "lua/bind/Binding.h"
#include "lua/exports/EngineExports.h"
#include "res/lua_res.h"
#include "sdk/SDKBridge.h"
#include "sdk/SdkExports.h"
#include "seed/lua_seed.h"
#include "shell/LuaManager.h"
#include "shell/lua_behaviour.h"
#include "shell/lua_shell.h"
#include "util/lua_util.h"

namespace zef {

void RegisterHostExports() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    auto& registry = lua::BindingRegistry::Instance();
    lua::RegisterEngineExports(registry);
    RegisterUtilExports(registry);
    RegisterResExports(registry);
    RegisterDownLoadExports(registry);
    RegisterSdkExports(registry);
    SolitaireSeed::RegisterSeedExports(registry);
    RegisterShellExports(registry);
    RegisterBehaviourExports(registry);
    // Native messages run in whatever runtime the Lua manager holds when they arrive.
    SDKBridge::SetScriptRuntime([] { return LuaManager::Instance()->LuaRuntime(); });
}

}  // namespace zef
