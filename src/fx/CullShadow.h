#pragma once
// A card's shadow: the sprite on its own object darkens as the card (its parent) rises toward
// the camera, and its material's "_ZPosition" keeps the shadow just in front of or behind
// what it falls on.
#include "engine/object/Component.h"
#include "engine/object/SceneRef.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace zef {

class CullShadow : public engine::Behaviour {
  public:
    float maxShadowDis = 3;
    engine::SceneRef<engine::SpriteRenderer> render;

    void Awake() override;
    void Update() override;

    // Black with alpha (maxShadowDis + parentZ) / maxShadowDis × 0.4, or 0 when that is not
    // above 0 (no upper clamp).
    static float ShadowAlpha(float maxShadowDis, float parentZ);
    // The "_ZPosition" for the renderer's world z range.
    static float DepthFor(float minZ, float maxZ);
};

// Makes a camera draw into a render texture from the start on, when both are set.
class CameraRenderTextureLogic : public engine::Behaviour {
  public:
    std::shared_ptr<engine::RenderTexture> targetTexture;
    engine::SceneRef<engine::Camera> targetCamera;

    void Start() override;
};

}  // namespace zef
