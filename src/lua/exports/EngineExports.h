#pragma once
// The engine's script face under Host.Engine: Object, GameObject, Component, Behaviour,
// Transform, the small geometry values (Vector2, Vector3, Quaternion, Rect), Application,
// Time, Screen and Log. The shell calls RegisterEngineExports once at start-up, before any
// runtime is made; a component class that scripts and templates may add by name says so in
// its description (ClassBuilder::AddableByName).
#include <string>

#include "engine/object/GameObject.h"
#include "lua/bind/Binding.h"

namespace zef::lua {

void RegisterEngineExports(BindingRegistry& registry);

// Adds the exported component `typeName` as scripts do (templates use it too); throws
// std::invalid_argument for a name that is no component or cannot be added by name.
engine::Component* AddComponentNamed(engine::GameObject& object, std::string_view typeName);
// The object's first live component of the exported class `typeName` (or a class derived
// from it), as GetComponent("Name") gives it; null when there is none. Throws
// std::invalid_argument for a name that is no component class.
engine::Component* GetComponentNamed(const engine::GameObject& object, std::string_view typeName);

}  // namespace zef::lua
