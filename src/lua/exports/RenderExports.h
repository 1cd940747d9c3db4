#pragma once
// The script face of engine/render under Host.Engine: Bounds, Mesh, Material,
// MaterialPropertyBlock, Renderer, MeshFilter, MeshRenderer, SpriteRenderer, SortingGroup,
// SortingLayer, Camera and RenderTexture. Called by RegisterEngineExports.
#include "lua/bind/Binding.h"

namespace zef::lua {

void RegisterRenderExports(BindingRegistry& registry);

}  // namespace zef::lua
