/*
 * Keeps a hash table of small slots beside two growing arrays, one of entries and one of joined
 * key text. Insert and Lookup both go through SlotFor, which probes forward from the hash until it
 * meets the name or a free slot. Slots refer to keys by offset, so the text buffer may move as it
 * grows.
 */
#include "res/NameIndex.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>

namespace zef {

void NameIndex::Reserve(size_t count) {
    // Doubling keeps the table at most half full: 100 names need 200 slots and get 256.
    size_t needed = std::bit_ceil(count * 2);
    if (needed > mSlots.size()) Rehash(needed);
    mUnits.reserve(count);
}

bool NameIndex::Insert(std::string_view name, const AssetUnitPtr& unit) {
    // Growth comes before the slot is taken, since a rehash would leave that reference dangling.
    // The ninth name takes 16 slots to 32.
    if ((mUnits.size() + 1) * 2 > mSlots.size()) Rehash(std::max<size_t>(16, mSlots.size() * 2));
    uint32_t hash = Hash(name);
    Slot& slot = mSlots[SlotFor(name, hash)];
    if (slot.unit != 0) return false;
    // Offsets are 32 bits to keep slots small; no content has gigabytes of names.
    constexpr size_t kLimit = std::numeric_limits<uint32_t>::max();
    if (mKeys.size() + name.size() > kLimit || mUnits.size() + 1 > kLimit)
        throw std::length_error("[AssetDatas] too many names to index");
    mUnits.push_back(unit);
    slot = {hash, static_cast<uint32_t>(mKeys.size()), static_cast<uint32_t>(name.size()),
            static_cast<uint32_t>(mUnits.size())};
    mKeys.append(name);
    return true;
}

uint32_t NameIndex::Lookup(std::string_view name, uint32_t hash) const {
    return mSlots.empty() ? 0 : mSlots[SlotFor(name, hash)].unit;
}

const AssetUnitPtr& NameIndex::At(uint32_t entry) const {
    static const AssetUnitPtr kNone;
    return entry == 0 ? kNone : mUnits[entry - 1];
}

void NameIndex::Clear() {
    mSlots.clear();
    mUnits.clear();
    mKeys.clear();
}

size_t NameIndex::SlotFor(std::string_view name, uint32_t hash) const {
    size_t mask = mSlots.size() - 1;
    // The half-full limit guarantees a free slot, which ends the probe for an absent name.
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = mSlots[i];
        if (slot.unit == 0) return i;
        if (slot.hash == hash && slot.keyLength == name.size() &&
            std::string_view(mKeys.data() + slot.keyOffset, slot.keyLength) == name)
            return i;
    }
}

void NameIndex::Rehash(size_t slotCount) {
    std::vector<Slot> old(slotCount);
    old.swap(mSlots);
    size_t mask = slotCount - 1;
    // The stored hashes place the slots anew without reading any name; the names already differ,
    // so a free slot is all that is sought.
    for (const Slot& slot : old) {
        if (slot.unit == 0) continue;
        size_t i = slot.hash & mask;
        while (mSlots[i].unit != 0) i = (i + 1) & mask;
        mSlots[i] = slot;
    }
}

}  // namespace zef
