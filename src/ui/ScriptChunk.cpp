/*
 * Joins raw Lua text around one quoted argument; only the argument is escaped, so prefix and
 * suffix must already be Lua source.
 */
#include "ui/ScriptChunk.h"

#include <string>

#include "lua/LuaLiteral.h"
#include "lua/RunningRuntime.h"

namespace zef {

void RunScriptChunk(std::string_view prefix, std::string_view argument, std::string_view suffix) {
    lua::LuaRuntime* runtime = lua::RunningRuntime();
    if (runtime == nullptr) return;
    std::string chunk(prefix);
    chunk += lua::QuoteLiteral(argument);
    chunk += suffix;
    runtime->DoString(chunk, "chunk");
}

}  // namespace zef
