/*
 * Turns a failed argument conversion into an error that names the argument's position and the
 * function.
 */
#include "lua/bind/Invoke.h"

namespace zef::lua::bind {

void ThrowBadArgument(int position, const std::string& function, const char* problem) {
    throw ConversionError("bad argument #" + std::to_string(position) + " to '" + function + "' (" + problem +
                          ")");
}

}  // namespace zef::lua::bind
