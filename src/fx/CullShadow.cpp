/*
 * Each frame CullShadow turns its parent's z into the shadow's opacity and the sprite's own z
 * range into a material value, while CameraRenderTextureLogic makes a single connection at start.
 */
#include "fx/CullShadow.h"

#include "engine/object/GameObject.h"

namespace zef {

float CullShadow::ShadowAlpha(float maxShadowDis, float parentZ) {
    // With maxShadowDis 3, a parent z of 0 gives 0.4, -1.5 gives 0.2 and -3 gives 0.
    const float alpha = (maxShadowDis + parentZ) / maxShadowDis * 0.4f;
    return alpha > 0 ? alpha : 0.0f;
}

float CullShadow::DepthFor(float minZ, float maxZ) {
    // Prefers minZ + 0.1 when positive, then maxZ - 0.1 when positive, then 0: the ranges 0..0,
    // -1..1 and -1..0 give 0.1, 0.9 and 0.
    if (minZ > -0.1f && minZ + 0.1f != 0) return minZ + 0.1f;
    return maxZ > 0.1f ? maxZ - 0.1f : 0.0f;
}

void CullShadow::Awake() { render = gameObject()->GetComponent<engine::SpriteRenderer>(); }

void CullShadow::Update() {
    engine::SpriteRenderer* sprite = render.get();
    engine::GameObject* parent = gameObject()->parent();
    if (sprite == nullptr || parent == nullptr) return;
    sprite->SetColor({0, 0, 0, ShadowAlpha(maxShadowDis, parent->transform().position().z)});
    const engine::Bounds bounds = sprite->bounds();
    const float minZ = bounds.center.z - bounds.extents.z, maxZ = bounds.center.z + bounds.extents.z;
    if (auto own = sprite->material()) own->SetFloat("_ZPosition", DepthFor(minZ, maxZ));
}

void CameraRenderTextureLogic::Start() {
    if (targetTexture && targetCamera) targetCamera->SetTargetTexture(targetTexture);
}

}  // namespace zef
