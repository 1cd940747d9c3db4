#pragma once
// An open-addressing map from names to package entries, for the package index's two name
// maps. Names are copied into one buffer owned by the map, so an entry may be renamed by a
// script without leaving a dangling key, and a whole table of names stays compact enough
// for lookups to stay in the processor cache. Entries are only added or all cleared.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "res/PackageData.h"

namespace zef {

class NameIndex {
  public:
    // Room for `count` names in total without growing.
    void Reserve(size_t count);
    // Adds `unit` under `name` unless the name is taken; true when added. `unit` is not null.
    bool Insert(std::string_view name, const AssetUnitPtr& unit);
    // The entry under `name`, or a null pointer. Valid until the next Insert or Clear.
    const AssetUnitPtr& Find(std::string_view name) const { return Find(name, Hash(name)); }
    // The same with the name's Hash already known, so that two lookups can share it.
    const AssetUnitPtr& Find(std::string_view name, uint32_t hash) const { return At(Lookup(name, hash)); }
    // The entry number of `name` (0 when absent): telling a hit from a miss this way does
    // not touch the entry itself, which saves a memory wait on a miss.
    uint32_t Lookup(std::string_view name, uint32_t hash) const;
    const AssetUnitPtr& At(uint32_t entry) const;
    // Starts fetching the slot of `hash` from memory, so a later Find overlaps its wait
    // with other work.
    void Prefetch(uint32_t hash) const {
        if (!mSlots.empty()) __builtin_prefetch(&mSlots[hash & (mSlots.size() - 1)]);
    }

    static uint32_t Hash(std::string_view name) {
        return static_cast<uint32_t>(std::hash<std::string_view>{}(name));
    }
    void Clear();
    size_t size() const { return mUnits.size(); }

  private:
    // 16 bytes, so a probe touches few cache lines; the entries themselves sit in mUnits.
    struct Slot {
        uint32_t hash = 0;
        uint32_t keyOffset = 0;
        uint32_t keyLength = 0;
        uint32_t unit = 0;  // index into mUnits plus one; 0 marks a free slot
    };

    // The slot holding `name`, or the free slot where it belongs.
    size_t SlotFor(std::string_view name, uint32_t hash) const;
    void Rehash(size_t slotCount);

    std::vector<Slot> mSlots;  // a power of two in size, at most half full
    std::vector<AssetUnitPtr> mUnits;
    std::string mKeys;
};

}  // namespace zef
