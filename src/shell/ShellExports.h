#pragma once
// Script faces of the app shell: Host.LuaManager, Host.App and Host.LuaRuntime.
#include "lua/bind/Binding.h"

namespace zef {

void RegisterShellExports(lua::BindingRegistry& registry);

}  // namespace zef
