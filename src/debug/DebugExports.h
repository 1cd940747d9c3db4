#pragma once
// Script faces of the debug overlays: DebugShowFPS and DebugNotchScreen (components, added by
// name), Host.DebugNotchScreenUtils, and Host.Zef.DebugGui and Host.Zef.DebugGuiLayout, which
// forward every call unchanged to the engine's immediate-mode GUI (engine/gui/Gui.h) and give
// back its result. Layout operations take an optional list of layout options, made with
// DebugGuiLayout.Width and its kin.
#include "lua/bind/Binding.h"

namespace zef {

void RegisterDebugExports(lua::BindingRegistry& registry);

}  // namespace zef
