#include "shell/HostExports.h"

#include "hotupdate/DownLoadExports.h"
#include "lua/bind/Binding.h"
#include "lua/exports/EngineExports.h"
#include "res/ResExports.h"
#include "seed/SeedExports.h"
#include "shell/BehaviourExports.h"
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
    RegisterDownLoadExports(registry);
    zef::seed::RegisterSeedExports(registry);
    RegisterShellExports(registry);
    RegisterBehaviourExports(registry);
    RegisterUiExports(registry);
}

}  // namespace zef
