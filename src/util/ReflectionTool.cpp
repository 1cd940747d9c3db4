/*
 * Reads and writes a host object's field by name through Lua's own indexing, after looking the
 * name up in the class description.
 */
#include "util/ReflectionTool.h"

#include <string>

#include "lua/StackGuard.h"
#include "lua/bind/HostObject.h"

namespace zef {
namespace {

bool HasField(lua_State* L, int object, std::string_view field) {
    const lua::bind::ClassInfo* info = lua::bind::ClassAt(L, object);
    return info != nullptr && info->FindProperty(field) != nullptr;
}

}  // namespace

lua::LuaRef ReflectionTool::GetObjectFieldValue(lua_State* L, int object, std::string_view field) {
    if (!HasField(L, object, field)) return {};
    // The class's own accessor reads it, exactly as `object.field` in a script.
    lua_getfield(L, object, std::string(field).c_str());
    // The reference is taken while the value is still on the stack; the pop then restores the
    // caller's height.
    lua::LuaRef value = lua::LuaRef::At(L, -1);
    lua_pop(L, 1);
    return value;
}

void ReflectionTool::SetObjectFieldValue(lua_State* L, int object, std::string_view field, int value) {
    if (!HasField(L, object, field)) return;
    // lua_setfield pops what it stores, so it gets a copy and the caller's slot stays.
    lua_pushvalue(L, value);
    lua_setfield(L, object, std::string(field).c_str());
}

}  // namespace zef
