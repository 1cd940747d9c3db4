#pragma once
// How deep host functions run inside one another: a script calls the host, which calls a
// script, which calls the host again... Each level holds native stack (several kilobytes in a
// sanitizer build), so the nesting is cut off at kMaxDepth host calls (NativeStack stops it
// sooner where the stack is small). The library functions that call Lua from C count too.
//
// Once the limit is reached the nesting must come down, not climb again. Host code on the way
// out may catch the error and call its scripts again (it should let LuaLimitError through, but
// may take it for an ordinary failure), which from 200 levels deep would take time
// exponential in the depth. So host calls
// then fail until one comes from the script code the error has come back to: from a
// host-to-script call no deeper than the shallowest one finished since the limit was reached.
// A nesting that reaches the limit again and again (a template whose behaviour makes the
// template twice) fails every host call once kMaxRunaways is reached, until no host call runs.
//
// Counted per thread: every runtime of a thread shares its stack.
namespace zef::lua::detail {

class HostNesting {
  public:
    static constexpr int kMaxDepth = 200;
    static constexpr int kMaxRunaways = 16;

    // False when a host function may not start now (the caller raises the nesting error).
    static bool MayEnterHostCall();

    // Held while a host function the scripts called runs (also when a Lua error unwinds it).
    class HostCall {
      public:
        HostCall();
        ~HostCall();
        HostCall(const HostCall&) = delete;
        HostCall& operator=(const HostCall&) = delete;
    };

    // Held while the host calls a script function.
    class ScriptCall {
      public:
        ScriptCall();
        ~ScriptCall();
        ScriptCall(const ScriptCall&) = delete;
        ScriptCall& operator=(const ScriptCall&) = delete;
    };
};

}  // namespace zef::lua::detail
