#pragma once
// The standard libraries as the scripts get them. Content reaches native code only through
// the host's own faces, so the doors LuaJIT leaves open are closed:
// - no `ffi` and no `package.loadlib`; `require` finds modules only in `package.preload` and
//   through the host's loader (the runtime adds it), never through the file or C searchers;
// - every way of loading a chunk takes source text only (LuaJIT does not verify bytecode), and
//   those loaders are the host's own C functions, so no raw loader hides in an upvalue;
// - the debug library keeps its reading faces but cannot reach the registry, the upvalues of
//   C functions, the locals of running functions or the metatables of host objects;
// - the library functions that call back into Lua from C (`string.gsub`, `string.format`,
//   `table.sort`, `coroutine.resume` and `wrap`, `print`, `require`) check the native stack
//   like every host function, so recursion through them ends as a Lua error.
#include <lua.hpp>

#include <string_view>

namespace zef::lua::detail {

// Opens the libraries into the fresh state `L` (protected context).
void OpenScriptLibraries(lua_State* L);

// Loads `text` as a chunk (source text only) and leaves the function, or the error message
// with bytecode refused in plain words, on top. Gives the load status.
int LoadSourceText(lua_State* L, std::string_view text, const char* chunkName);

}  // namespace zef::lua::detail
