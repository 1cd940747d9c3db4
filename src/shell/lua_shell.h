#pragma once
// Script faces of the app shell and the framework's logging: Host.LuaManager, Host.App,
// Host.Zef.Log, Host.Zef.PerfTool.
#include "lua/bind/Binding.h"

namespace zef {

void RegisterShellExports(lua::BindingRegistry& registry);

}  // namespace zef
