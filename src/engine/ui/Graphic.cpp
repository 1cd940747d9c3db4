/*
 * Builds a graphic's mesh in two stages: PopulateMesh, which subclasses may override, adds the
 * vertices, then the enabled modifiers rewrite them in the same VertexHelper. The default shape is
 * one tinted quad over the local rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"

namespace zef::engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject()->rectTransform();
}

Canvas* Graphic::canvas() const {
    for (GameObject* object = gameObject(); object != nullptr; object = object->parent()) {
        if (Canvas* found = object->GetComponent<Canvas>()) return found;
    }
    return nullptr;
}

std::shared_ptr<Material> Graphic::GetMaterial() {
    if (mMaterial == nullptr) mMaterial = std::make_shared<Material>();
    return mMaterial;
}

void Graphic::GenerateMesh(VertexHelper& vh) const {
    // Lets a caller reuse one helper for many graphics without keeping old vertices.
    vh.Clear();
    PopulateMesh(vh);
    for (MeshModifier* modifier : gameObject()->GetComponents<MeshModifier>()) {
        if (modifier->enabled()) modifier->ModifyMesh(vh);
    }
}

void Graphic::PopulateMesh(VertexHelper& vh) const {
    const RectTransform* rect = rectTransform();
    // The mesh stays empty, but the modifiers still run on it.
    if (rect == nullptr) return;
    AddQuad(vh, RectLayout::LocalRect(*rect), {0, 0, 1, 1});
}

void Graphic::AddQuad(VertexHelper& vh, Rect area, Rect uv) const {
    const Color32 tint = Color32::From(color);
    // Indices start after the vertices already present, so quads can be appended: with 4 there,
    // the triangles are 4, 5, 6 and 6, 7, 4.
    const int first = vh.currentVertCount();
    vh.AddVert({{area.x, area.y, 0}, tint, {uv.x, uv.y}});
    vh.AddVert({{area.x, area.y + area.height, 0}, tint, {uv.x, uv.y + uv.height}});
    vh.AddVert({{area.x + area.width, area.y + area.height, 0}, tint, {uv.x + uv.width, uv.y + uv.height}});
    vh.AddVert({{area.x + area.width, area.y, 0}, tint, {uv.x + uv.width, uv.y}});
    vh.AddTriangle(first, first + 1, first + 2);
    vh.AddTriangle(first + 2, first + 3, first);
}

}  // namespace zef::engine
