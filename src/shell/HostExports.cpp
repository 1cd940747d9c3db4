#include "shell/HostExports.h"

#include "hotupdate/DownLoadExports.h"
#include "lua/bind/Binding.h"
#include "lua/exports/EngineExports.h"
#include "res/lua_res.h"
#include "seed/lua_seed.h"
#include "shell/lua_behaviour.h"
#include "shell/lua_shell.h"
#include "ui/UiExports.h"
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
    SolitaireSeed::RegisterSeedExports(registry);
    RegisterShellExports(registry);
    RegisterBehaviourExports(registry);
    RegisterUiExports(registry);
}

}  // namespace zef
