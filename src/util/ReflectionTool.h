#pragma once
// Reading and writing a host object's public field by name, through the same class
// descriptions the scripts see (its exported properties and fields, its bases' included).
#include <string_view>

#include "lua/LuaRef.h"

namespace zef {

class ReflectionTool {
  public:
    // For a script's call with the object at stack index `object` of `L`: the field's value,
    // or nil when the object's class has no such field (or the value is no host object).
    static lua::LuaRef GetObjectFieldValue(lua_State* L, int object, std::string_view field);
    // Sets the field to the value at stack index `value`; nothing happens when the class has
    // no such field. Writing a read-only field raises the binding's error.
    static void SetObjectFieldValue(lua_State* L, int object, std::string_view field, int value);
};

}  // namespace zef
