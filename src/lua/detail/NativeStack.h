#pragma once
// How much native stack the current thread has left. Recursion that runs through C functions
// (a host call that calls a script that calls the host, a `string.gsub` callback that calls
// `string.gsub`, coroutines resumed inside one another) grows the native stack, not the Lua
// stack, and LuaJIT does not bound it. Every C function the scripts can reach checks here
// first and raises a Lua error while a reserve is still free, so the error, its traceback and
// the unwinding all have room, whatever the thread's stack size (`ulimit -s`) or the build
// (sanitizer frames are several times larger).
#include <cstddef>

namespace zef::lua::detail {

class NativeStack {
  public:
    // Kept free below the deepest C call: a quarter of the thread's stack, at least this.
    static constexpr std::size_t kMinReserve = std::size_t{256} << 10;

    // False when the caller's frame lies inside the reserve.
    static bool HasRoom();
};

}  // namespace zef::lua::detail
