#pragma once
// A list of BindingObjects shared with whoever made it: wrapping a list keeps the same list
// (no copy), and the array turns back into it. The list may be absent (a null pointer), which
// reads as empty. Main thread only.
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "shell/BindingObject.h"

namespace zef {

class BindingObjectArray {
  public:
    using List = std::vector<BindingObject>;

    BindingObjectArray() = default;
    BindingObjectArray(std::shared_ptr<List> list) : bindingObjects(std::move(list)) {}
    operator std::shared_ptr<List>() const { return bindingObjects; }

    std::span<const BindingObject> BindingObjects() const;
    std::size_t Count() const { return bindingObjects == nullptr ? 0 : bindingObjects->size(); }
    // Throws std::out_of_range past the end.
    const BindingObject& operator[](std::size_t index) const;

    // The value of the first entry named exactly `name`; nothing when none is.
    std::optional<BindingValue> Get(std::string_view name) const;
    // The same as a T (see BindingObject::GetValue<T>); T's default when no entry is named so.
    template <typename T>
    T Get(std::string_view name) const {
        const BindingObject* entry = Find(name);
        return entry == nullptr ? T{} : entry->GetValue<T>();
    }

    std::shared_ptr<List> bindingObjects;

  private:
    const BindingObject* Find(std::string_view name) const;
};

}  // namespace zef
