#pragma once
// Reflection by property name, from the same descriptions the scripts see: the properties and
// fields of an object's exported class and its bases. Used by scene object templates.
// Throws std::invalid_argument for a class that is not exported, an unknown name, a property
// whose type has no reflected form, or a value of the wrong kind (the object is then left as
// it was); std::logic_error for writing a read-only property.
#include <string>
#include <string_view>
#include <vector>

#include "lua/bind/ClassInfo.h"
#include "lua/bind/HostObject.h"
#include "lua/bind/ReflectValue.h"

namespace zef::lua::Reflect {

ReflectValue Get(const bind::ClassInfo& info, void* object, std::string_view name);
void Set(const bind::ClassInfo& info, void* object, std::string_view name, const ReflectValue& value);
// Names of the reflected properties, the base class's first.
std::vector<std::string> PropertyNames(const bind::ClassInfo& info);

// The object's own class when it is a more derived exported one.
template <typename T>
ReflectValue Get(T& object, std::string_view name) {
    const bind::ClassInfo* info = &bind::InfoOf<T>();
    void* raw = &object;
    bind::ResolveDynamicClass(info, raw);
    return Get(*info, raw, name);
}

template <typename T>
void Set(T& object, std::string_view name, const ReflectValue& value) {
    const bind::ClassInfo* info = &bind::InfoOf<T>();
    void* raw = &object;
    bind::ResolveDynamicClass(info, raw);
    Set(*info, raw, name, value);
}

}  // namespace zef::lua::Reflect
