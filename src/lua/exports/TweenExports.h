#pragma once
// The script face of engine/tween under Host.Engine: Keyframe, AnimationCurve, Ease and
// Tweens (path and local rotation tweens of scene objects, kill by target, kill all, counts).
// Called by RegisterEngineExports.
#include "lua/bind/Binding.h"

namespace zef::lua {

void RegisterTweenExports(BindingRegistry& registry);

}  // namespace zef::lua
