#pragma once
// Checks that a text is a Lua chunk the runtime can load, without running it: for tools that
// must refuse a broken script before it replaces a working one.
#include <optional>
#include <string>
#include <string_view>

namespace zef::lua {

// Nothing when `text` compiles; otherwise LuaJIT's message, which starts with
// "NAME:LINE:" for a chunk named "@NAME".
std::optional<std::string> SyntaxError(std::string_view text, const std::string& chunkName);

}  // namespace zef::lua
