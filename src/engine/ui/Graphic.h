#pragma once
// A UI graphic: something a canvas draws inside its object's rectangle, with a tint colour
// (alpha included), and a raycast target flag that makes it catch pointer events. The
// visual model a renderer walks: the canvas's draw list gives graphics in draw order, and
// GenerateMesh gives each one's vertices after the mesh modifiers on its object have run.
// Subclasses say what they draw (PopulateMesh); the base draws the whole rectangle. Each
// graphic draws with a material of its own, made on first use, where effects (a light
// sweep) set their shader values.
#include <memory>

#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/object/Vectors.h"
#include "engine/render/MaterialOwner.h"
#include "engine/ui/UIVertex.h"

namespace zef::engine {

class Canvas;

class Graphic : public Behaviour, public MaterialOwner {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    // Null when the object has no rectangle.
    RectTransform* rectTransform() const;
    // The nearest canvas at or above the object; null outside any canvas.
    Canvas* canvas() const;

    // Fills `vh` with this graphic's mesh, then lets each enabled MeshModifier on the object
    // rewrite it, in the order they were added.
    void GenerateMesh(VertexHelper& vh) const;

    std::shared_ptr<Material> GetMaterial() override;

  protected:
    virtual void PopulateMesh(VertexHelper& vh) const;
    // A quad over `area` (local space) in this graphic's colour, uv 0..1 mapped to `uv`.
    void AddQuad(VertexHelper& vh, Rect area, Rect uv) const;

  private:
    std::shared_ptr<Material> mMaterial;
};

// Rewrites the mesh of the graphic beside it (a gradient, a shadow, ...).
class MeshModifier : public Behaviour {
  public:
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

}  // namespace zef::engine
