#pragma once
// The readable, fully qualified name of a C++ type ("zef::ResManager"), and the name without
// its namespaces ("ResManager") that scene objects of singletons are named after.
#include <string>
#include <typeinfo>

namespace zef {

std::string DemangledName(const std::type_info& type);
std::string ShortTypeName(const std::type_info& type);

template <typename T>
std::string TypeName() {
    return DemangledName(typeid(T));
}

template <typename T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace zef
