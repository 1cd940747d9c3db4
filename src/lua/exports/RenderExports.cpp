#include "lua/exports/RenderExports.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayer.h"
#include "lua/exports/EngineExports.h"

namespace zef::lua {
namespace {

using namespace zef::engine;

// Object parameters taken by shared pointer arrive set: the binding refuses nil for them.

void RegisterMeshes(BindingRegistry& registry) {
    registry.Class<Bounds>("Engine", "Bounds")
        .Static("New",
                [](Vector3 center, Vector3 size) {
                    return Bounds{center, size * 0.5f};
                })
        .Field("center", &Bounds::center)
        .Field("extents", &Bounds::extents)
        .Property("min", &Bounds::min)
        .Property("max", &Bounds::max)
        .Property("size", &Bounds::size)
        .Method("Contains", &Bounds::Contains)
        .Method("Encapsulate", [](Bounds& self, Vector3 point) { self.Encapsulate(point); });
    registry.Class<Mesh>("Engine", "Mesh")
        .Static("New", [] { return std::make_shared<Mesh>(); })
        .Property("name", &Mesh::name)
        .Property("vertexCount", &Mesh::vertexCount)
        .Property("bounds", &Mesh::bounds)
        .Property(
            "vertices", [](const Mesh& mesh) { return mesh.vertices(); },
            [](Mesh& mesh, std::vector<Vector3> vertices) { mesh.SetVertices(vertices); })
        .Property(
            "uv", [](const Mesh& mesh) { return mesh.uv(); },
            [](Mesh& mesh, std::vector<Vector2> uv) { mesh.SetUVs(uv); })
        .Property(
            "colors", [](const Mesh& mesh) { return mesh.colors(); },
            [](Mesh& mesh, std::vector<Color> colors) { mesh.SetColors(colors); })
        .Property("normals", &Mesh::normals)
        .Property(
            "triangles", [](const Mesh& mesh) { return mesh.triangles(); },
            [](Mesh& mesh, std::vector<std::int32_t> triangles) { mesh.SetTriangles(triangles); })
        .Method("Clear", &Mesh::Clear)
        .Method("RecalculateNormals", &Mesh::RecalculateNormals)
        .Method("RecalculateBounds", &Mesh::RecalculateBounds);
}

void RegisterMaterials(BindingRegistry& registry) {
    registry.Class<Material>("Engine", "Material")
        .Static("New",
                [](std::shared_ptr<Material> source) { return std::make_shared<Material>(*source); })
        .Property("name", &Material::name)
        .Property("shader", &Material::shader)
        .Property("color", &Material::color, bind::Overload<void(Color)>(&Material::SetColor))
        .Property("mainTexture", &Material::mainTexture, &Material::SetMainTexture)
        .Property("mainTextureOffset", &Material::mainTextureOffset, &Material::SetMainTextureOffset)
        .Method("HasProperty", &Material::HasProperty)
        .Method("GetFloat", &Material::GetFloat)
        .Method("SetFloat", &Material::SetFloat)
        .Method("GetColor", &Material::GetColor)
        .Method("SetColor", bind::Overload<void(std::string_view, Color)>(&Material::SetColor))
        .Method("GetTexture", &Material::GetTexture)
        .Method("SetTexture", &Material::SetTexture)
        .Method("GetTextureOffset", &Material::GetTextureOffset)
        .Method("SetTextureOffset", &Material::SetTextureOffset)
        .Method("GetTextureScale", &Material::GetTextureScale)
        .Method("SetTextureScale", &Material::SetTextureScale);
    registry.Class<MaterialPropertyBlock>("Engine", "MaterialPropertyBlock")
        .Static("New", [] { return std::make_shared<MaterialPropertyBlock>(); })
        .Property("isEmpty", &MaterialPropertyBlock::isEmpty)
        .Method("Clear", &MaterialPropertyBlock::Clear)
        .Method("GetFloat", &MaterialPropertyBlock::GetFloat)
        .Method("SetFloat", &MaterialPropertyBlock::SetFloat)
        .Method("GetColor", &MaterialPropertyBlock::GetColor)
        .Method("SetColor", &MaterialPropertyBlock::SetColor)
        .Method("GetTexture", &MaterialPropertyBlock::GetTexture)
        .Method("SetTexture", &MaterialPropertyBlock::SetTexture);
}

void RegisterRenderers(BindingRegistry& registry) {
    registry.Class<Renderer>("Engine", "Renderer")
        .Base<Behaviour>()
        .Property("sortingLayerName", &Renderer::sortingLayerName, &Renderer::SetSortingLayerName)
        .Property("sortingOrder", &Renderer::sortingOrder, &Renderer::SetSortingOrder)
        .Property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::SetSharedMaterial)
        .Property("material", &Renderer::material, &Renderer::SetMaterial)
        .Property("bounds", &Renderer::bounds)
        .Property("isVisible", &Renderer::isVisible)
        .Method("HasPropertyBlock", &Renderer::HasPropertyBlock)
        .Method("GetPropertyBlock",
                [](const Renderer& renderer, std::shared_ptr<MaterialPropertyBlock> block) {
                    renderer.GetPropertyBlock(*block);
                })
        .Method("SetPropertyBlock", [](Renderer& renderer, std::shared_ptr<MaterialPropertyBlock> block) {
            renderer.SetPropertyBlock(*block);
        });
    registry.Class<MeshFilter>("Engine", "MeshFilter")
        .AddableByName()
        .Base<Component>()
        .Property("sharedMesh", &MeshFilter::sharedMesh, &MeshFilter::SetSharedMesh)
        .Property(
            "mesh",
            [](MeshFilter& filter) { return std::shared_ptr<Mesh>(filter.sharedMesh(), &filter.mesh()); },
            &MeshFilter::SetMesh);
    registry.Class<MeshRenderer>("Engine", "MeshRenderer")
        .AddableByName().Base<Renderer>();
    registry.Class<SpriteRenderer>("Engine", "SpriteRenderer")
        .AddableByName()
        .Base<Renderer>()
        .Property("sprite", &SpriteRenderer::sprite, &SpriteRenderer::SetSprite)
        .Property("color", &SpriteRenderer::color, &SpriteRenderer::SetColor)
        .Property("flipX", &SpriteRenderer::flipX, &SpriteRenderer::SetFlipX)
        .Property("flipY", &SpriteRenderer::flipY, &SpriteRenderer::SetFlipY);
    registry.Class<SortingGroup>("Engine", "SortingGroup")
        .AddableByName()
        .Base<Behaviour>()
        .Property("sortingLayerName", &SortingGroup::sortingLayerName, &SortingGroup::SetSortingLayerName)
        .Property("sortingOrder", &SortingGroup::sortingOrder, &SortingGroup::SetSortingOrder);
    registry.Class<SortingLayer>("Engine", "SortingLayer")
        .Static("SetLayers", &SortingLayer::SetLayers)
        .Static("IndexOf", &SortingLayer::IndexOf)
        .StaticProperty("layers", &SortingLayer::Layers);
}

void RegisterCameras(BindingRegistry& registry) {
    registry.Class<RenderTexture>("Engine", "RenderTexture")
        .Base<Texture2D>()
        .Static("New", [](int width, int height, std::optional<int> depth) {
            return std::make_shared<RenderTexture>(width, height, depth.value_or(0));
        });
    registry.Class<Camera>("Engine", "Camera")
        .AddableByName()
        .Base<Behaviour>()
        .Property("targetTexture", &Camera::targetTexture, &Camera::SetTargetTexture)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace

void RegisterRenderExports(BindingRegistry& registry) {
    RegisterMeshes(registry);
    RegisterMaterials(registry);
    RegisterRenderers(registry);
    RegisterCameras(registry);
}

}  // namespace zef::lua
