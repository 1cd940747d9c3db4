#pragma once
// The zoo map's markers (data the scripts read) and the measure of an object tree's drawn
// area on the x and y axes.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "ui/SlotMonoList.h"

namespace zef {

class ZooMapComp : public engine::Behaviour {
  public:
    PlacementRef MinPos, MaxPos, FocusPos;
};

class ZooMapItemComp : public engine::Behaviour {
  public:
    PlacementRef target;
    int id = 0;
    float previewScale = 1;
    engine::Vector3 previewOffset;
};

class UnlockZooMapItemComp : public engine::Behaviour {
  public:
    int id = 0;
    PlacementRef target;
    float previewScale = 1;
    PlacementRef focus;
};

class ZooMapParkComp : public engine::Behaviour {
  public:
    int id = 0;
    engine::GameObject* target() const;
    void SetTarget(engine::GameObject* object) { mTarget = WeakOf(object); }

  private:
    std::weak_ptr<engine::GameObject> mTarget;
};

class ZooMapTools {
  public:
    // The box of every sprite renderer of the tree (inactive ones too), grown by every mesh
    // renderer of its active part, each mesh also growing it to at least a 6.18 square around
    // its centre; (0, 0, 0, 0) without renderers. As (min x, min y, width, height).
    static engine::Rect GetDrawRect(engine::GameObject* obj);
};

}  // namespace zef
