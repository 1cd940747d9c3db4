#pragma once
// Fades a subtree drawn by world-space renderers: every frame a changed `alpha` is written
// into the alpha of each sprite renderer, each mesh renderer whose material has "_Color"
// (through the renderer's property block, never the shared material) and each UI skeleton
// graphic collected from the subtree. An inner group owns its own subtree. The alpha set is
// absolute: a child's own alpha is replaced, not multiplied.
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/render/Material.h"

namespace zef {

class OpacityGroup_SP : public engine::Behaviour {
  public:
    bool interactable = true;
    float alpha = 1;
    bool isInitedZero = true;
    bool ignoreParentGroups = false;
    float _lastAlpha = 1;
    engine::MaterialPropertyBlock propertyBlock;

    // Collects the renderers of the subtree again; the next frame step repaints.
    void RefreshChildren();
    std::size_t collectedCount() const { return mSprites.size() + mMeshes.size() + mGraphics.size(); }

    void Awake() override;
    void Update() override;

  private:
    void RefreshChildren2(engine::GameObject& node);
    void UpdateOpacityGroup(float targetAlpha);

    std::vector<std::weak_ptr<engine::Object>> mSprites;   // SpriteRenderer
    std::vector<std::weak_ptr<engine::Object>> mMeshes;    // MeshRenderer
    std::vector<std::weak_ptr<engine::Object>> mGraphics;  // SkeletonGraphic
};

}  // namespace zef
