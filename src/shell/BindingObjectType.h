#pragma once
// The kinds of value a BindingObject holds. The numbers are stored in saved scene data.
#include <array>
#include <cstdint>
#include <string_view>

namespace zef {

enum class BindingObjectType : std::int32_t {
    Boolean = 0,
    Integer = 1,
    Float = 2,
    String = 3,
    Color = 4,
    Vector2 = 5,
    Vector3 = 6,
    Vector4 = 7,
    Object = 8,
    SceneObject = 9,
    Component = 10,
};

// The member names, by number.
inline constexpr std::array<std::string_view, 11> kBindingObjectTypeNames = {
    "Boolean", "Integer", "Float", "String", "Color", "Vector2", "Vector3", "Vector4", "Object", "SceneObject",
    "Component"};

}  // namespace zef
