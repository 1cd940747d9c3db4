/*
 * Holds one function for the whole process in a function-local static, built at first use, so
 * setting it depends on no initialization order.
 */
#include "lua/RunningRuntime.h"

#include <utility>

namespace zef::lua {

namespace {

std::function<LuaRuntime*()>& CurrentRuntime() {
    static std::function<LuaRuntime*()> currentRuntime;
    return currentRuntime;
}

}  // namespace

void SetRunningRuntime(std::function<LuaRuntime*()> currentRuntime) {
    CurrentRuntime() = std::move(currentRuntime);
}

LuaRuntime* RunningRuntime() {
    return CurrentRuntime() ? CurrentRuntime()() : nullptr;
}

}  // namespace zef::lua
