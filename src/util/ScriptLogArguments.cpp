/*
 * Turns the Lua arguments of a log call into a message string and typed format arguments.
 * MessageAndArguments passes those after the first through ToFormatArg, which falls back on
 * ScriptText for strings, tables and other kinds.
 */
#include "util/ScriptLogArguments.h"

#include <lua.hpp>

#include <cmath>

namespace zef {

std::string ScriptText(lua_State* L, int index) {
    // Made absolute before the pushes below move the top: -1 with three values on the stack
    // becomes 3.
    if (index < 0) index = lua_gettop(L) + index + 1;
    lua_getglobal(L, "tostring");
    lua_pushvalue(L, index);
    lua_call(L, 1, 1);
    std::size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    // The explicit length keeps zero bytes inside the text; a tostring result without a string
    // form gives an empty text.
    std::string result(text != nullptr ? text : "", text != nullptr ? length : 0);
    lua_pop(L, 1);
    return result;
}

namespace {

FormatArg ToFormatArg(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNIL:
        case LUA_TNONE:
            return {};
        case LUA_TBOOLEAN:
            return FormatArg(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER: {
            const lua_Number number = lua_tonumber(L, index);
            // Only a whole number inside the 64-bit range may be converted (NaN and 1e300 not).
            if (std::trunc(number) == number && std::fabs(number) < 9.2e18)
                return FormatArg(static_cast<std::int64_t>(number));
            return FormatArg(static_cast<double>(number));
        }
        default:
            return FormatArg(ScriptText(L, index));
    }
}

}  // namespace

std::pair<std::string, std::vector<FormatArg>> MessageAndArguments(lua_State* L) {
    std::string message = ScriptText(L, 1);
    std::vector<FormatArg> args;
    // ScriptText pops what it pushes, so the top stays a valid bound for the loop.
    for (int index = 2; index <= lua_gettop(L); ++index) args.push_back(ToFormatArg(L, index));
    return {std::move(message), std::move(args)};
}

}  // namespace zef
