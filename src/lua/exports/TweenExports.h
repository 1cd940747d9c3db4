#pragma once
// The script face of engine/tween and engine/physics under Host.Engine: Keyframe,
// AnimationCurve, Ease, Tweens (path and local rotation tweens of scene objects, kill by
// target, kill all, counts), Ray, RaycastHit, Collider, BoxCollider and SphereCollider.
// Called by RegisterEngineExports.
#include "lua/bind/Binding.h"

namespace zef::lua {

void RegisterTweenExports(BindingRegistry& registry);
void RegisterPhysicsExports(BindingRegistry& registry);

}  // namespace zef::lua
