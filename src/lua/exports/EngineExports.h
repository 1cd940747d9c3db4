#pragma once
// The engine's script face under Host.Engine: Object, GameObject, Component, Behaviour,
// Transform, the small geometry values (Vector2, Vector3, Quaternion, Rect), Application,
// Time, Screen and Log. The shell calls RegisterEngineExports once at start-up, before any
// runtime is made; other subsystems add the components scripts may attach by name with
// RegisterComponentFactory.
#include <string>

#include "engine/object/GameObject.h"
#include "lua/bind/Binding.h"

namespace zef::lua {

void RegisterEngineExports(BindingRegistry& registry);

namespace detail {
using ComponentAdder = engine::Component* (*)(engine::GameObject&);
void AddComponentFactory(std::type_index type, ComponentAdder adder);
}  // namespace detail

// Adds the exported component `typeName` as scripts do (templates use it too); throws
// std::invalid_argument for a name that is no component or cannot be added by name.
engine::Component* AddComponentNamed(engine::GameObject& object, std::string_view typeName);

// Lets scripts add a T (exported, default-constructible) by its exported name:
// gameObject:AddComponent("LuaBehaviour").
template <typename T>
void RegisterComponentFactory() {
    detail::AddComponentFactory(
        typeid(T), [](engine::GameObject& object) -> engine::Component* { return object.AddComponent<T>(); });
}

}  // namespace zef::lua
