#pragma once
// The UI's group fading: a canvas draws every graphic of the subtree with its alpha
// multiplied by the group's, nested groups multiplying (a group that ignores its parents'
// groups starts again from its own). A group that does not block raycasts lets pointer input
// through every graphic of its subtree. It reaches UI graphics only; world-space renderers
// have OpacityGroup_SP.
#include "engine/object/Component.h"

namespace zef::engine {

class CanvasGroup : public Behaviour {
  public:
    float alpha = 1;  // 0..1 as drawn
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace zef::engine
