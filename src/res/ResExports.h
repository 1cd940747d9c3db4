#pragma once
// Script exports of the resource layer: Host.ResManager, Host.ResLoader, Host.ResFactory, the
// resource objects, the package tables (Host.AssetDatas and its records), the resource
// configuration and Host.ResKitUtil.
#include "lua/bind/Binding.h"

namespace zef {

void RegisterResExports(lua::BindingRegistry& registry);

}  // namespace zef
