#pragma once
// Log messages as the scripts pass them: (msg, ...) with the message and every argument in
// the form the shared formatter takes. The framework's Log and the deal library's Log share it.
#include <string>
#include <utility>
#include <vector>

#include "util/Format.h"

struct lua_State;

namespace zef {

// The value's text as the script's tostring gives it.
std::string ScriptText(lua_State* L, int index);

// The message (argument 1) in its text form and the arguments after it: integral numbers
// as integers, nil as absent, other values by their text.
std::pair<std::string, std::vector<FormatArg>> MessageAndArguments(lua_State* L);

}  // namespace zef
