#pragma once
// Makes scene objects from scene object templates (engine/assets/SceneObjectTemplate.h) in
// the current player's world: each object with its name, local transform and components,
// children below it, and the active flags set last so that no component wakes before the
// whole tree is built. Components are found by their exported class name ("LuaBehaviour")
// and must be addable by name (ClassBuilder::AddableByName); their fields are set by reflection
// from the binding descriptions (Reflect::Set), in the template's order.
//
// A template naming an unknown component or field, or a value of the wrong kind, throws
// std::invalid_argument naming the object path, the component and the field; the objects
// made so far are destroyed at once, so a failed instantiation leaves nothing behind.
// Main thread only.
#include "engine/assets/SceneObjectTemplate.h"
#include "engine/object/GameObject.h"

namespace zef::lua {

// The root of the new tree, a child of `parent` when given (else a root object).
engine::GameObject* Instantiate(const engine::SceneObjectTemplate& objectTemplate,
                                engine::GameObject* parent = nullptr);

}  // namespace zef::lua
