#pragma once
// The script face of engine/physics under Host.Engine: Ray, RaycastHit, Collider, BoxCollider
// and SphereCollider. Called by RegisterEngineExports.
#include "lua/bind/Binding.h"

namespace zef::lua {

void RegisterPhysicsExports(BindingRegistry& registry);

}  // namespace zef::lua
