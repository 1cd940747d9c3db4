#pragma once
// Script face of scene object templates and typed built-in loads, under Host.Engine:
//   Host.Engine.Resources.LoadSceneObject(name)   -> template or nil
//   Host.Engine.Resources.LoadTextAsset(name)     -> text asset or nil (asset.text, asset.name)
//   Host.Engine.SceneObjectTemplate.Instantiate(template[, parent]) -> the new root object
// Loads read the built-in resources folder; a broken file raises a Lua error naming it, and
// so does a template with an unknown component or field. RegisterEngineExports calls
// RegisterTemplateExports.
#include "lua/bind/Binding.h"

namespace zef::lua {

void RegisterTemplateExports(BindingRegistry& registry);

}  // namespace zef::lua
