#pragma once
// Builds a runtime's `Host` table from the BindingRegistry: one metatable per class (its
// methods in a plain table, properties through Lua accessors), one table per class with its
// static functions, static properties and enumerations, nested by namespace.
#include <lua.hpp>

namespace zef::lua::bind {

// Inside a protected call, once per runtime.
void ExportRegistry(lua_State* L);

}  // namespace zef::lua::bind
