#pragma once
// The values of the immediate-mode GUI that scripts hold, under Host.Engine: GuiLayoutOption,
// GuiStyle and TextAnchor. The drawing calls reach scripts through the debug GUI facades.
// Called by RegisterEngineExports.
#include "lua/bind/Binding.h"

namespace zef::lua {

void RegisterGuiExports(BindingRegistry& registry);

}  // namespace zef::lua
