/*
 * Lets a Lua script build a mesh and set up a renderer through the exported engine bindings, then
 * checks the outcome from C++. The renderer's settings are read from the native component, while
 * computed values and the caught error come back as script globals.
 */
#include "lua/exports/RenderExports.h"

#include <gtest/gtest.h>

#include "engine/loop/Player.h"
#include "engine/render/Renderer.h"
#include "lua/LuaRuntime.h"
#include "lua/exports/EngineExports.h"

using namespace zef;

namespace {

TEST(RenderExportsTest, ScriptsBuildMeshesAndDriveRenderers) {
    auto& registry = lua::BindingRegistry::Instance();
    // The registry is one shared instance, so the exports are added only if an earlier test has
    // not already done so.
    if (!registry.Contains<engine::GameObject>()) lua::RegisterEngineExports(registry);
    engine::Player player;
    lua::LuaRuntime runtime;
    runtime.DoString(R"(
        local E = Host.Engine
        local rope = E.GameObject.New("rope", nil)
        local filter = rope:AddComponent("MeshFilter")
        local renderer = rope:AddComponent("MeshRenderer")
        local mesh = filter.mesh
        mesh.vertices = { E.Vector3.New(0, 0, 0), E.Vector3.New(2, 0, 0), E.Vector3.New(0, 1, 0) }
        mesh.triangles = { 0, 1, 2 }
        mesh:RecalculateNormals()
        normalZ = mesh.normals[1].z
        renderer.sortingLayerName = "PlayCard"
        renderer.sortingOrder = 7
        width = renderer.bounds.size.x
        local ok, message = pcall(function() renderer:SetPropertyBlock(nil) end)
        refused = not ok and message
    )");
    auto* renderer = player.world().Find("rope")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->sortingOrder(), 7);
    EXPECT_EQ(renderer->sortingLayerName(), "PlayCard");
    // The triangle's edges (2,0,0) and (0,1,0) have the cross product (0,0,2), which normalizes to
    // z = 1.
    EXPECT_EQ(runtime.Global().Get<double>("normalZ"), 1.0);
    // The vertices run from x = 0 to x = 2.
    EXPECT_EQ(runtime.Global().Get<double>("width"), 2.0);
    EXPECT_NE(runtime.Global().Get<std::string>("refused").find("MaterialPropertyBlock"), std::string::npos)
        << runtime.Global().Get<std::string>("refused");
}

}  // namespace
