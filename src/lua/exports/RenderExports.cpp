/*
 * Turns the engine's drawing types into script classes by chaining names onto member pointers,
 * with lambdas where an argument or result needs reshaping. Bounds is handed out as a plain value,
 * while meshes, materials, property blocks and render textures are created with std::make_shared,
 * so a script and the engine can hold the same object. Scripts prepare those resources and then
 * assign them to components: a mesh to a MeshFilter, a material or property block to a Renderer.
 * Four private helpers do the registering, and the public function at the end runs them in a fixed
 * order.
 */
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
    // min, max and size have getters only; a script changes the box through center and extents or
    // by calling Encapsulate.
    registry.Class<Bounds>("Engine", "Bounds")
        .Static("New",
                [](Vector3 center, Vector3 size) {
                    // Scripts pass the full size but Bounds stores half of it: a size of (2, 4, 6)
                    // is kept as extents (1, 2, 3). Passing the size unhalved would double the box
                    // along each axis.
                    return Bounds{center, size * 0.5f};
                })
        .Describe("", {"center", "size"})
        .Field("center", &Bounds::center)
        .Field("extents", &Bounds::extents)
        .Property("min", &Bounds::min)
        .Property("max", &Bounds::max)
        .Property("size", &Bounds::size)
        .Method("Contains", &Bounds::Contains)
        .Describe("", {"point"})
        .Method("Encapsulate", [](Bounds& self, Vector3 point) { self.Encapsulate(point); })
        .Describe("Grows the box to take in the point", {"point"});
    // The setters for vertices, uv, colors and triangles each take a complete vector, so a script
    // assigns a whole list in one go and not a single element. normals, bounds and vertexCount
    // have no setter; for the first two, scripts have the Recalculate methods.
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
    // New needs an existing material and runs the copy constructor, so the script gets a separate
    // Material object and setting the copy's color does not go through the source. SetColor is
    // overloaded in C++: bind::Overload picks the one-argument form for the color property and the
    // name-and-value form for the method. A bare &Material::SetColor would be ambiguous there and
    // would not compile.
    registry.Class<Material>("Engine", "Material")
        .Static("New", [](std::shared_ptr<Material> source) { return std::make_shared<Material>(*source); })
        .Describe("A copy of the material", {"source"})
        .Property("name", &Material::name)
        .Property("shader", &Material::shader)
        .Property("color", &Material::color, bind::Overload<void(Color)>(&Material::SetColor))
        .Property("mainTexture", &Material::mainTexture, &Material::SetMainTexture)
        .Property("mainTextureOffset", &Material::mainTextureOffset, &Material::SetMainTextureOffset)
        .Method("HasProperty", &Material::HasProperty)
        .Describe("", {"name"})
        .Method("GetFloat", &Material::GetFloat)
        .Describe("", {"name"})
        .Method("SetFloat", &Material::SetFloat)
        .Describe("", {"name", "value"})
        .Method("GetColor", &Material::GetColor)
        .Describe("", {"name"})
        .Method("SetColor", bind::Overload<void(std::string_view, Color)>(&Material::SetColor))
        .Describe("", {"name", "value"})
        .Method("GetTexture", &Material::GetTexture)
        .Describe("", {"name"})
        .Method("SetTexture", &Material::SetTexture)
        .Describe("", {"name", "texture"})
        .Method("GetTextureOffset", &Material::GetTextureOffset)
        .Describe("", {"name"})
        .Method("SetTextureOffset", &Material::SetTextureOffset)
        .Describe("", {"name", "offset"})
        .Method("GetTextureScale", &Material::GetTextureScale)
        .Describe("", {"name"})
        .Method("SetTextureScale", &Material::SetTextureScale)
        .Describe("", {"name", "scale"});
    // Blocks are created as shared pointers because Renderer's GetPropertyBlock and
    // SetPropertyBlock take them that way, and GetPropertyBlock has to write into the very object
    // the script holds.
    registry.Class<MaterialPropertyBlock>("Engine", "MaterialPropertyBlock")
        .Static("New", [] { return std::make_shared<MaterialPropertyBlock>(); })
        .Property("isEmpty", &MaterialPropertyBlock::isEmpty)
        .Method("Clear", &MaterialPropertyBlock::Clear)
        .Method("GetFloat", &MaterialPropertyBlock::GetFloat)
        .Describe("", {"name"})
        .Method("SetFloat", &MaterialPropertyBlock::SetFloat)
        .Describe("", {"name", "value"})
        .Method("GetColor", &MaterialPropertyBlock::GetColor)
        .Describe("", {"name"})
        .Method("SetColor", &MaterialPropertyBlock::SetColor)
        .Describe("", {"name", "value"})
        .Method("GetTexture", &MaterialPropertyBlock::GetTexture)
        .Describe("", {"name"})
        .Method("SetTexture", &MaterialPropertyBlock::SetTexture)
        .Describe("", {"name", "texture"});
}

void RegisterRenderers(BindingRegistry& registry) {
    // Renderer carries what the mesh and sprite renderers have in common. It is not AddableByName,
    // so scripts add one of those two, but it still serves as the base class for a lookup by name.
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
                    // Fills the caller's block instead of returning a new one, so a script can
                    // reuse one block for many renderers. The dereference relies on the binding
                    // having refused nil.
                    renderer.GetPropertyBlock(*block);
                })
        .Describe("Copies the renderer's overrides into the block", {"block"})
        .Method("SetPropertyBlock",
                [](Renderer& renderer, std::shared_ptr<MaterialPropertyBlock> block) {
                    // The renderer is given the block itself and not the shared pointer, so this
                    // call passes it no share in the block's ownership.
                    renderer.SetPropertyBlock(*block);
                })
        .Describe("Sets the renderer's overrides from the block", {"block"});
    // The base is Component, not Behaviour as for the renderers, so whatever Behaviour exposes to
    // scripts is not inherited here.
    registry.Class<MeshFilter>("Engine", "MeshFilter")
        .AddableByName()
        .Base<Component>()
        .Property("sharedMesh", &MeshFilter::sharedMesh, &MeshFilter::SetSharedMesh)
        .Property(
            "mesh",
            [](MeshFilter& filter) { return std::shared_ptr<Mesh>(filter.sharedMesh(), &filter.mesh()); },
            &MeshFilter::SetMesh);
    // Adds no members of its own; the entry is needed so that scripts can add the class by name
    // and reach Renderer's members on it.
    registry.Class<MeshRenderer>("Engine", "MeshRenderer")
        .AddableByName().Base<Renderer>();
    registry.Class<SpriteRenderer>("Engine", "SpriteRenderer")
        .AddableByName()
        .Base<Renderer>()
        .Property("sprite", &SpriteRenderer::sprite, &SpriteRenderer::SetSprite)
        .Property("color", &SpriteRenderer::color, &SpriteRenderer::SetColor)
        .Property("flipX", &SpriteRenderer::flipX, &SpriteRenderer::SetFlipX)
        .Property("flipY", &SpriteRenderer::flipY, &SpriteRenderer::SetFlipY);
    // Uses the same two property names as Renderer without deriving from it, so looking up a
    // "Renderer" component by name does not find a SortingGroup.
    registry.Class<SortingGroup>("Engine", "SortingGroup")
        .AddableByName()
        .Base<Behaviour>()
        .Property("sortingLayerName", &SortingGroup::sortingLayerName, &SortingGroup::SetSortingLayerName)
        .Property("sortingOrder", &SortingGroup::sortingOrder, &SortingGroup::SetSortingOrder);
    // Everything here is static, so the layer list is shared by all scripts and not held per
    // object. After SetLayers with "Back" and "Front", "Default" is 0, "Back" 1 and "Front" 2.
    // IndexOf is more than a query: a misspelt name declares another layer instead of failing.
    registry.Class<SortingLayer>("Engine", "SortingLayer")
        .Static("SetLayers", &SortingLayer::SetLayers)
        .Describe("Declares the layers after \"Default\", in order", {"names"})
        .Static("IndexOf", &SortingLayer::IndexOf)
        .Describe("The layer's place in the drawing order (\"Default\" 0), declaring it when new", {"name"})
        .StaticProperty("layers", &SortingLayer::Layers);
}

void RegisterCameras(BindingRegistry& registry) {
    registry.Class<RenderTexture>("Engine", "RenderTexture")
        .Base<Texture2D>()
        .Static("New",
                [](int width, int height, std::optional<int> depth) {
                    // depth may be left out and then becomes 0, so New(256, 128) gives the same
                    // result as New(256, 128, 0).
                    return std::make_shared<RenderTexture>(width, height, depth.value_or(0));
                })
        .Describe("", {"width", "height", "depth"});
    // targetTexture goes through a setter, while the other members are bound as plain fields:
    // writing them stores the value and runs no camera code at that moment.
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

// Values and resources are described before the components whose properties use them, and inside
// the renderer group Renderer comes before the classes that name it as their base. A new type fits
// in best by following the same order.
void RegisterRenderExports(BindingRegistry& registry) {
    RegisterMeshes(registry);
    RegisterMaterials(registry);
    RegisterRenderers(registry);
    RegisterCameras(registry);
}

}  // namespace zef::lua
