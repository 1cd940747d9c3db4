#pragma once
// Runs a game-script chunk for a screen component: `prefix` + the quoted, escaped `argument`
// + `suffix`, in the global environment of the running Lua runtime (lua::RunningRuntime),
// under the chunk name "chunk". So an argument holding quotes, backslashes or line breaks
// stays one string.
// A Lua error comes out as lua::LuaError; without a runtime nothing runs.
#include <string_view>

namespace zef {

void RunScriptChunk(std::string_view prefix, std::string_view argument, std::string_view suffix);

}  // namespace zef
