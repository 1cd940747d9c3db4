#pragma once
// The runtime of the running script world, for host code below the shell (the screen
// components' chunks) that runs script code without reaching up to the shell that owns the
// runtime. The shell gives a function that answers with its current runtime; it is asked
// at each use, never kept, because a restart replaces the runtime.
#include <functional>

#include "lua/LuaRuntime.h"

namespace zef::lua {

// Replaces the function; an empty one leaves no running runtime.
void SetRunningRuntime(std::function<LuaRuntime*()> currentRuntime);

// The running runtime; null when there is none (or no function was given).
LuaRuntime* RunningRuntime();

}  // namespace zef::lua
