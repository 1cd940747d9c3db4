#pragma once
// The script face of the engine's UI layer under Host.Engine: rectangles and canvases, UI
// graphics and images, selectables and buttons, the event system and its event data, event
// triggers; clip animations, animators and curves; skeleton data, animation states, track
// entries and the skeleton renderers; fonts, text settings and rich-text labels. It also
// installs the animation event dispatcher, which calls the handler an event names on every
// component of the animated object whose class describes it (ClassBuilder::Message).
#include "lua/bind/Binding.h"

namespace zef::lua {

void RegisterUiEngineExports(BindingRegistry& registry);

}  // namespace zef::lua
