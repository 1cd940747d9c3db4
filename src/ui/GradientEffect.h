#pragma once
// Colours the UI graphic beside it with a vertical gradient from `bottomColor` to
// `topColor`, replacing the vertex colours of its mesh whenever the mesh is built.
#include <vector>

#include "engine/ui/Graphic.h"

namespace zef {

class GradientEffect : public engine::MeshModifier {
  public:
    engine::Color32 topColor{255, 255, 255, 255};
    engine::Color32 bottomColor{0, 0, 0, 255};

    void ModifyMesh(engine::VertexHelper& vh) override;
    // Over vertices [start, end): each colour channel is bottom + t × (top − bottom),
    // truncated, with t the vertex's height between the lowest and highest one.
    void ApplyGradient(std::vector<engine::UIVertex>& list, int start, int end) const;
};

}  // namespace zef
