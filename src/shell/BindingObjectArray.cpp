/*
 * Gives checked and by-name read access to a shared list that may be absent; Get relies on Find,
 * which walks the span from BindingObjects, so a null list simply matches nothing.
 */
#include "shell/BindingObjectArray.h"

#include <stdexcept>
#include <string>

namespace zef {

std::span<const BindingObject> BindingObjectArray::BindingObjects() const {
    if (bindingObjects == nullptr) return {};
    return *bindingObjects;
}

const BindingObject& BindingObjectArray::operator[](std::size_t index) const {
    // Count() is 0 for a null list, so this check also guards the dereference below.
    if (index >= Count()) {
        throw std::out_of_range("binding object " + std::to_string(index) + " of " + std::to_string(Count()));
    }
    return (*bindingObjects)[index];
}

std::optional<BindingValue> BindingObjectArray::Get(std::string_view name) const {
    const BindingObject* entry = Find(name);
    if (entry == nullptr) return std::nullopt;
    return entry->GetValue();
}

const BindingObject* BindingObjectArray::Find(std::string_view name) const {
    for (const BindingObject& entry : BindingObjects()) {
        if (entry.Name() == name) return &entry;
    }
    return nullptr;
}

}  // namespace zef
