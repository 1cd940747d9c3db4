#pragma once
// The script face of the screen components: buttons, image numbers, progress bars, opacity
// groups and gradients, layout and slot widgets, animation and skeleton helpers, rich-text
// link components and font tools, input forwarders. Every component can also be added by
// name, so layouts (scene object templates) carry them with their fields set by name.
#include "lua/bind/Binding.h"

namespace zef {

void RegisterUiExports(lua::BindingRegistry& registry);

}  // namespace zef
