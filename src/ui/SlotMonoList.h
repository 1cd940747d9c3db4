#pragma once
// Slot markers of the screens: touch components that carry a slot number, and a list of slot
// records with the placements the scripts convert to world positions.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace zef {

// A placement (the transform of a scene object) held weakly, as a layout field.
class PlacementRef {
  public:
    engine::Transform* get() const;
    void set(engine::Transform* placement) {
        mObject = placement ? WeakOf(&placement->gameObject()) : std::weak_ptr<engine::GameObject>();
    }

  private:
    std::weak_ptr<engine::GameObject> mObject;
};

class SlotTouchMono : public engine::Behaviour {
  public:
    int slotID = 0;
};

class SlotCosplayBtnTouch : public engine::Behaviour {
  public:
    int slotID = 0;
};

class SlotMonoData {
  public:
    int slotID = 0;
    PlacementRef slotPosTran;
    engine::Vector3 cosplayImgLocalPosition;
    engine::Vector3 cameraLocalPosition;
    PlacementRef cosplayPosImageTran;

    // The local positions carried from slotPosTran's space into world space (unchanged
    // without a placement).
    engine::Vector3 ConverLocalToWold_CosplayImg() const;
    engine::Vector3 ConverLocalToWold_Camera() const;
};

class SlotMonoList : public engine::Behaviour {
  public:
    int specailAreaID_LowPolygonLayer = 0;
    std::vector<std::shared_ptr<SlotMonoData>> SlotMonoDataList;

    // True when, for some entry with a placement, `slotName` contains that placement
    // object's name without its first four characters.
    bool isContainsSlot(const std::string& slotName) const;
};

}  // namespace zef
