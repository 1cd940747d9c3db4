/*
 * Writes one alpha value into the renderers collected from a subtree. RefreshChildren gathers them
 * into three lists by kind, and UpdateOpacityGroup paints the lists. Update repaints when `alpha`
 * has moved away from `_lastAlpha`, the value last painted. Renderers added to the subtree later
 * are not touched until RefreshChildren runs again.
 */
#include "ui/OpacityGroup_SP.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperties.h"
#include "engine/skeleton/SkeletonRenderers.h"

namespace zef {
namespace {

template <typename T>
T* Live(const std::weak_ptr<engine::Object>& weak) {
    // The static_cast is unchecked: T must be the type the list was filled with, which is why each
    // kind has its own list.
    auto object = weak.lock();
    return object != nullptr && object->IsAlive() ? static_cast<T*>(object.get()) : nullptr;
}

engine::Color WithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

bool HasMainColor(const engine::MeshRenderer& renderer) {
    const auto& material = renderer.sharedMaterial();
    return material != nullptr && material->properties().HasColor(engine::kMainColor);
}

}  // namespace

void OpacityGroup_SP::RefreshChildren() {
    // Lies outside the range 0 to 1, so with such an `alpha` the next Update sees a difference and
    // paints the new lists.
    _lastAlpha = -1;
    mSprites.clear();
    mMeshes.clear();
    mGraphics.clear();
    RefreshChildren2(*gameObject());
}

void OpacityGroup_SP::RefreshChildren2(engine::GameObject& node) {
    if (!node.IsAlive()) return;
    // The test against `this` lets the walk pass the group's own object, while another group ends
    // this branch.
    if (auto* group = node.GetComponent<OpacityGroup_SP>(); group != nullptr && group != this) return;
    if (auto* sprite = node.GetComponent<engine::SpriteRenderer>())
        mSprites.push_back(WeakOf<engine::Object>(sprite));
    if (auto* mesh = node.GetComponent<engine::MeshRenderer>(); mesh != nullptr && HasMainColor(*mesh)) {
        mMeshes.push_back(WeakOf<engine::Object>(mesh));
    }
    if (auto* graphic = node.GetComponent<engine::SkeletonGraphic>())
        mGraphics.push_back(WeakOf<engine::Object>(graphic));
    for (const auto& child : node.children()) RefreshChildren2(*child);
}

void OpacityGroup_SP::UpdateOpacityGroup(float targetAlpha) {
    _lastAlpha = targetAlpha;
    for (const auto& weak : mSprites) {
        if (auto* sprite = Live<engine::SpriteRenderer>(weak))
            sprite->SetColor(WithAlpha(sprite->color(), targetAlpha));
    }
    for (const auto& weak : mMeshes) {
        auto* mesh = Live<engine::MeshRenderer>(weak);
        // Checked again, as the material may have changed since the renderer was collected.
        if (mesh == nullptr || !HasMainColor(*mesh)) continue;
        propertyBlock.Clear();
        // The current block is read first so that its other properties survive the write back. The
        // colour's RGB comes from the shared material.
        mesh->GetPropertyBlock(propertyBlock);
        propertyBlock.SetColor(engine::kMainColor,
                               WithAlpha(mesh->sharedMaterial()->GetColor(engine::kMainColor), targetAlpha));
        mesh->SetPropertyBlock(propertyBlock);
    }
    for (const auto& weak : mGraphics) {
        if (auto* graphic = Live<engine::SkeletonGraphic>(weak))
            graphic->color = WithAlpha(graphic->color, targetAlpha);
    }
}

void OpacityGroup_SP::Awake() {
    _lastAlpha = -1;
    RefreshChildren();
    // With isInitedZero the subtree starts invisible, and the first Update then brings it to
    // `alpha`.
    if (interactable) UpdateOpacityGroup(isInitedZero ? 0 : alpha);
}

void OpacityGroup_SP::Update() {
    // `_lastAlpha` moves only when painting, so steps of 0.0004 are not lost: they add up and the
    // third one repaints.
    if (interactable && std::fabs(_lastAlpha - alpha) > 0.001f) UpdateOpacityGroup(alpha);
}

}  // namespace zef
