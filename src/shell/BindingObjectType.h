#pragma once
// The kinds of value a BindingObject holds. The numbers are stored in saved scene data.
#include <cstdint>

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

}  // namespace zef
