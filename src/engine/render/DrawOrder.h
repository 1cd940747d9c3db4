#pragma once
// The order in which renderers are drawn: what the drawing backend walks each frame.
//
// Every visible renderer of the world (Renderer.h) is placed by a key of three numbers:
// (sorting layer index, sorting order, hierarchy index), compared in that order; the
// hierarchy index counts objects depth-first from the roots, parent before children, in
// creation order. An enabled SortingGroup on an active object turns its subtree into one item
// keyed by the group's layer, order and hierarchy index; the renderers (and inner groups) of
// the subtree sort inside it by their own keys, and the whole subtree is drawn together.
#include <vector>

#include "engine/object/World.h"
#include "engine/render/Renderer.h"

namespace zef::engine {

// Back to front: later entries are drawn over earlier ones.
std::vector<Renderer*> CollectDrawOrder(const World& world);

}  // namespace zef::engine
