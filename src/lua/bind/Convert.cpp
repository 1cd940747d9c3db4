/*
 * Builds the converters' wrong-type error, such as "number expected, got nil".
 */
#include "lua/bind/Convert.h"

namespace zef::lua::bind {

void ThrowExpected(lua_State* L, int index, const char* expected) {
    throw ConversionError(std::string(expected) + " expected, got " + luaL_typename(L, index));
}

}  // namespace zef::lua::bind
