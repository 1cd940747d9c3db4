#pragma once
// Script faces of the visual effects: RopeBridge, RopeSegment, TengManLogic, BezierAnimation,
// BezierAnimationDemo, AutoRotation, RotateObject, the light sweeps, CullShadow and
// CameraRenderTextureLogic at the top of Host, Host.Zef.BezierLineTool and
// Host.Zef.ForeverRotation. Every component can be added by name.
#include "lua/bind/Binding.h"

namespace zef {

void RegisterFxExports(lua::BindingRegistry& registry);

}  // namespace zef
