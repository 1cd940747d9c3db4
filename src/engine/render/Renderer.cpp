/*
 * Works out what a renderer draws with: its material or mesh, its colour and texture, and its box
 * in the world. Materials and meshes are shared until someone asks for a changeable one; then a
 * private copy replaces the shared one and a flag records the ownership, so later calls return the
 * same copy. Colour and texture lookups try the property block before the material, though a
 * sprite's texture goes ahead of both.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>

#include "engine/object/GameObject.h"

namespace zef::engine {
namespace {

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    mMaterial = std::move(material);
    mOwnsMaterial = false;
}

// Copies on the first call only. Calling it just to read still detaches the renderer from later
// changes to the shared material; null stays null.
std::shared_ptr<Material> Renderer::material() {
    if (mMaterial && !mOwnsMaterial) {
        auto own = std::make_shared<Material>(*mMaterial);
        own->SetName(mMaterial->name() + " (Instance)");
        mMaterial = std::move(own);
        mOwnsMaterial = true;
    }
    return mMaterial;
}

Color Renderer::drawColor() const {
    // Asks HasColor first, as GetColor gives a default for a missing name and white could not be
    // chosen instead.
    if (mPropertyBlock.HasColor(kMainColor)) return mPropertyBlock.GetColor(kMainColor);
    if (mMaterial && mMaterial->properties().HasColor(kMainColor)) return mMaterial->color();
    return Color::White();
}

std::shared_ptr<Texture2D> Renderer::drawTexture() const {
    // A block whose slot holds no texture falls through to the material.
    if (auto texture = mPropertyBlock.GetTexture(kMainTexture)) return texture;
    return mMaterial ? mMaterial->mainTexture() : nullptr;
}

Bounds Renderer::ToWorld(const Bounds& local) const {
    const Transform& placement = transform();
    const Vector3 low = local.min(), high = local.max();
    Bounds world = Bounds::FromMinMax(placement.TransformPoint(low), placement.TransformPoint(low));
    // Rotation can make any corner the outermost, so all eight are transformed; corner 0 seeded
    // the box. The bits choose high or low per axis: corner 5 (binary 101) is high x, low y, high
    // z.
    for (int corner = 1; corner < 8; ++corner) {
        world.Encapsulate(placement.TransformPoint(
            {(corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z}));
    }
    return world;
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mMesh = std::move(mesh);
    mOwnsMesh = false;
}

// Without a mesh an empty one is made; a shared one is copied, so edits do not reach its other
// users.
Mesh& MeshFilter::mesh() {
    if (!mMesh) {
        mMesh = std::make_shared<Mesh>();
        mOwnsMesh = true;
    } else if (!mOwnsMesh) {
        mMesh = std::make_shared<Mesh>(*mMesh);
        mOwnsMesh = true;
    }
    return *mMesh;
}

const Mesh* MeshRenderer::drawnMesh() const {
    const MeshFilter* filter = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
    return filter ? filter->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* mesh = drawnMesh();
    // Without a mesh this is a box of zero size at the object's position.
    return ToWorld(mesh ? mesh->bounds() : Bounds{});
}

Bounds SpriteRenderer::localBounds() const {
    if (!mSprite) return {};
    const Rect rect = mSprite->rect();
    const Vector2 pivot = mSprite->pivot();
    const float width = rect.width / kSpritePixelsPerUnit, height = rect.height / kSpritePixelsPerUnit;
    // The pivot sits at the origin; flipping mirrors the rectangle about it.
    float left = -pivot.x * width, bottom = -pivot.y * height;
    // With width 2 and pivot 0.25 the span -0.5 to 1.5 becomes -1.5 to 0.5. The new left edge is
    // the old right edge negated, which keeps min below max.
    if (mFlipX) left = -(left + width);
    if (mFlipY) bottom = -(bottom + height);
    return Bounds::FromMinMax({left, bottom, 0}, {left + width, bottom + height, 0});
}

Color SpriteRenderer::drawColor() const {
    return Multiply(Renderer::drawColor(), mColor);
}

std::shared_ptr<Texture2D> SpriteRenderer::drawTexture() const {
    return mSprite ? mSprite->texture() : Renderer::drawTexture();
}

}  // namespace zef::engine
