#include "shell/HostExports.h"

#include "debug/DebugExports.h"
#include "fx/FxExports.h"
#include "hotupdate/HotUpdateExports.h"
#include "lua/RunningRuntime.h"
#include "lua/bind/Binding.h"
#include "lua/exports/EngineExports.h"
#include "res/ResExports.h"
#include "sdk/SDKBridge.h"
#include "sdk/SdkExports.h"
#include "seed/SeedExports.h"
#include "shell/BehaviourExports.h"
#include "shell/LuaManager.h"
#include "shell/ShellExports.h"
#include "ui/UiExports.h"
#include "util/UtilExports.h"

namespace zef {

void RegisterHostExports() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    auto& registry = lua::BindingRegistry::Instance();
    lua::RegisterEngineExports(registry);
    RegisterUtilExports(registry);
    RegisterResExports(registry);
    RegisterHotUpdateExports(registry);
    RegisterSdkExports(registry);
    zef::seed::RegisterSeedExports(registry);
    RegisterShellExports(registry);
    RegisterBehaviourExports(registry);
    RegisterUiExports(registry);
    RegisterFxExports(registry);
    RegisterDebugExports(registry);
    // Native messages run in the runtime the Lua manager holds when they arrive; while a world
    // is being replaced (its scripts not started yet) there is none, and they wait.
    SDKBridge::SetScriptRuntime([]() -> lua::LuaRuntime* {
        return LuaManager::ScriptsStarted() ? LuaManager::Instance()->LuaRuntime() : nullptr;
    });
    // The screen components' chunks run in the runtime the Lua manager holds.
    lua::SetRunningRuntime([] { return LuaManager::Instance()->LuaRuntime(); });
}

}  // namespace zef
