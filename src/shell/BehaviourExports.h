#pragma once
// Script faces of the script behaviours and the editor-set data holders: Host.LuaBehaviour,
// Host.LuaBind (with Host.LuaBindItem), Host.LuaBinding, Host.LuaSceneObjectBinding,
// Host.BindingObject, Host.BindingObjectArray, Host.BindingObjectType, Host.DataConverter,
// and the value types Host.Engine.Vector4 and Host.Engine.Color. Needs the engine's exports
// (RegisterEngineExports) registered as well.
#include "lua/bind/Binding.h"

namespace zef {

void RegisterBehaviourExports(lua::BindingRegistry& registry);

}  // namespace zef
