#include "shell/HostExports.h"

#include "debug/DebugExports.h"
#include "fx/FxExports.h"
#include "hotupdate/HotUpdateExports.h"
#include "lua/bind/Binding.h"
#include "lua/RunningRuntime.h"
#include "lua/exports/EngineExports.h"
#include "res/ResExports.h"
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
    // Native messages and the screen components' chunks run in whatever runtime the Lua
    // manager holds when they arrive.
    lua::SetRunningRuntime([] { return LuaManager::Instance()->LuaRuntime(); });
}

}  // namespace zef
