#pragma once
// Gathers the renderers of its object and everything below it into one item of the draw
// order, placed by the group's own sorting layer and order (DrawOrder.h). Inside the group the
// renderers sort among themselves as usual. Disabled, it gathers nothing.
#include <string>

#include "engine/object/Component.h"
#include "engine/render/SortingLayer.h"

namespace zef::engine {

class SortingGroup : public Behaviour {
  public:
    const std::string& sortingLayerName() const { return mSortingLayerName; }
    void SetSortingLayerName(std::string name) { mSortingLayerName = std::move(name); }
    int sortingOrder() const { return mSortingOrder; }
    void SetSortingOrder(int order) { mSortingOrder = order; }

  private:
    std::string mSortingLayerName{kDefaultSortingLayer};
    int mSortingOrder = 0;
};

}  // namespace zef::engine
