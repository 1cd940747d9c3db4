#pragma once
// Renderers: components that make their scene object visible. This host keeps what they show
// as data (the visual model); the drawing backend walks it after the frame's GUI pass and
// tests read it directly. What the model promises, and what UI components may rely on:
//
//   - what is drawn: every enabled renderer on an active object (`isVisible()`);
//   - draw order: DrawOrder.h sorts renderers by sorting layer (SortingLayer.h), then sorting
//     order, then hierarchy order (depth-first, parent before children, in creation order);
//     a SortingGroup gathers the renderers below it and sorts them as one item;
//   - colour and alpha: `drawColor()`, the property block's "_Color" when it has one, else the
//     material's "_Color" when it has one, else white; a sprite renderer multiplies its own
//     `color` in. Components fade things by writing these values (sprite colour, property
//     block) and never by changing a shared material;
//   - picture: `drawTexture()`, the sprite's texture for a sprite renderer, else the property
//     block's "_MainTex", else the material's; texture offsets and scales ride on the material;
//   - geometry: a mesh renderer draws its object's MeshFilter mesh through the object's
//     transform; a sprite renderer draws its sprite's rectangle (kSpritePixelsPerUnit pixels
//     per world unit, around the sprite's pivot), flipped as asked; `bounds()` is the
//     world-space box of either.
//
// Materials are shared pointers: `sharedMaterial` is used as it stands; `material()` gives the
// renderer's own copy, made from the shared one the first time it is asked for and used from
// then on. Main thread only.
#include <memory>
#include <string>

#include "engine/assets/AssetKinds.h"
#include "engine/object/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SortingLayer.h"

namespace zef::engine {

inline constexpr float kSpritePixelsPerUnit = 100.0f;

class Renderer : public Behaviour {
  public:
    const std::string& sortingLayerName() const { return mSortingLayerName; }
    void SetSortingLayerName(std::string name) { mSortingLayerName = std::move(name); }
    int sortingOrder() const { return mSortingOrder; }
    void SetSortingOrder(int order) { mSortingOrder = order; }

    const std::shared_ptr<Material>& sharedMaterial() const { return mMaterial; }
    // Draws with `material` as it stands; a copy made by `material()` before is dropped.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The renderer's own copy of its material (made on first use; null without a material).
    std::shared_ptr<Material> material();
    // Same as SetSharedMaterial: the given material is used, not copied.
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

    bool HasPropertyBlock() const { return !mPropertyBlock.isEmpty(); }
    // Fills `block` with this renderer's overrides (empty when there are none).
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = mPropertyBlock; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { mPropertyBlock = block; }
    const MaterialPropertyBlock& propertyBlock() const { return mPropertyBlock; }

    // Enabled and on an active object.
    bool isVisible() const { return isActiveAndEnabled(); }
    // The world-space box of what it draws.
    virtual Bounds bounds() const = 0;
    virtual Color drawColor() const;
    virtual std::shared_ptr<Texture2D> drawTexture() const;

  protected:
    // The box around `local`, carried through this object's transform.
    Bounds ToWorld(const Bounds& local) const;

  private:
    std::string mSortingLayerName{kDefaultSortingLayer};
    int mSortingOrder = 0;
    std::shared_ptr<Material> mMaterial;
    bool mOwnsMaterial = false;
    MaterialPropertyBlock mPropertyBlock;
};

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
  public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mMesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // The filter's own mesh: made empty when there is none, or copied from the shared one the
    // first time, so components can rebuild it without changing a shared asset.
    Mesh& mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) { SetSharedMesh(std::move(mesh)); }

  private:
    std::shared_ptr<Mesh> mMesh;
    bool mOwnsMesh = false;
};

class MeshRenderer : public Renderer {
  public:
    // The mesh filter's mesh bounds in world space (a point at the object without a mesh).
    Bounds bounds() const override;
    // The mesh it draws, or null.
    const Mesh* drawnMesh() const;
};

class SpriteRenderer : public Renderer {
  public:
    const std::shared_ptr<Sprite>& sprite() const { return mSprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { mSprite = std::move(sprite); }
    Color color() const { return mColor; }
    void SetColor(Color color) { mColor = color; }
    bool flipX() const { return mFlipX; }
    void SetFlipX(bool flip) { mFlipX = flip; }
    bool flipY() const { return mFlipY; }
    void SetFlipY(bool flip) { mFlipY = flip; }

    // The sprite's rectangle in local space (world units, around the pivot, flips applied).
    Bounds localBounds() const;
    Bounds bounds() const override { return ToWorld(localBounds()); }
    Color drawColor() const override;
    std::shared_ptr<Texture2D> drawTexture() const override;

  private:
    std::shared_ptr<Sprite> mSprite;
    Color mColor = Color::White();
    bool mFlipX = false;
    bool mFlipY = false;
};

}  // namespace zef::engine
