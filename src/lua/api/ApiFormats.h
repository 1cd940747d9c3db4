#pragma once
// The script API reference (ApiReference.h) in the forms `zefhost api` writes:
// - markdown: the reference for content authors (docs/api.md);
// - json: the same, for tools;
// - luals: a definitions file for the Lua language server (---@meta, ---@class, ...);
// - luacheck: a luacheck standard declaring `Host` with all its fields, read-only unless
//   the scripts may assign them.
#include <string>

#include "lua/api/ApiReference.h"

namespace zef::lua::api {

std::string WriteMarkdown(const Reference& reference);
std::string WriteJson(const Reference& reference);
std::string WriteLuaLs(const Reference& reference);
std::string WriteLuacheck(const Reference& reference);

}  // namespace zef::lua::api
