/*
 * Resolves weakly held placements at the moment of use: a destroyed or unset one yields null,
 * whereupon the conversions return the local position unchanged and the slot search skips the
 * entry.
 */
#include "ui/SlotMonoList.h"

namespace zef {

engine::Transform* PlacementRef::get() const {
    auto object = mObject.lock();
    return object != nullptr && object->IsAlive() ? &object->transform() : nullptr;
}

engine::Vector3 SlotMonoData::ConverLocalToWold_CosplayImg() const {
    const engine::Transform* placement = slotPosTran.get();
    return placement ? placement->TransformPoint(cosplayImgLocalPosition) : cosplayImgLocalPosition;
}

engine::Vector3 SlotMonoData::ConverLocalToWold_Camera() const {
    const engine::Transform* placement = slotPosTran.get();
    return placement ? placement->TransformPoint(cameraLocalPosition) : cameraLocalPosition;
}

bool SlotMonoList::isContainsSlot(const std::string& slotName) const {
    if (SlotMonoDataList.empty() || slotName.empty()) return false;
    for (const auto& entry : SlotMonoDataList) {
        const engine::Transform* placement = entry ? entry->slotPosTran.get() : nullptr;
        if (placement == nullptr) continue;
        const std::string& name = placement->gameObject().name();
        // A name shorter than the prefix leaves nothing to look for, so it matches nothing.
        if (name.size() < 4) continue;
        // A placement named "pos_A12" is searched for as "A12", so "Slot_A12_L" matches while
        // "Slot_A1" does not. Case counts, and the first match ends the loop.
        if (slotName.find(name.substr(4)) != std::string::npos) return true;
    }
    return false;
}

}  // namespace zef
