#pragma once
// Script exports of the resource layer: Host.ResManager, Host.ResLoader, Host.ResFactory and
// the resource objects.
#include "lua/bind/Binding.h"

namespace zef {

void RegisterResExports(lua::BindingRegistry& registry);

}  // namespace zef
