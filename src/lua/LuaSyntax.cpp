/*
 * Compiles the chunk in a fresh Lua state that lives only for the call, so checking touches no
 * running script world.
 */
#include "lua/LuaSyntax.h"

#include <lua.hpp>
#include <memory>
#include <stdexcept>

namespace zef::lua {

std::optional<std::string> SyntaxError(std::string_view text, const std::string& chunkName) {
    const std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), &lua_close);
    if (!state) throw std::runtime_error("not enough memory to check a Lua chunk");
    lua_State* L = state.get();
    if (luaL_loadbufferx(L, text.data(), text.size(), chunkName.c_str(), "t") == 0) return std::nullopt;
    const char* message = lua_tostring(L, -1);
    // The message belongs to the Lua state, so it is copied out before `state` closes it.
    return std::string(message != nullptr ? message : "cannot load the chunk");
}

}  // namespace zef::lua
