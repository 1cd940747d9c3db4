#pragma once
// Debug builds check that host code leaves the Lua stack as it found it: a guard records the
// stack top when it is made, and `Check()` at the normal end of the guarded code aborts,
// naming the place, when the top differs. (There is no check in a destructor: a Lua error
// unwinds C++ frames as a foreign exception, and whoever catches it resets the stack.)
// Release builds compile it to nothing.
#include <lua.hpp>

namespace zef::lua {

class StackGuard {
  public:
#ifdef ZEF_DEBUG_STACK_GUARD
    StackGuard(lua_State* state, const char* where, int expectedChange = 0)
        : mState(state), mWhere(where), mExpectedTop(lua_gettop(state) + expectedChange) {}
    void Check() const;

  private:
    lua_State* mState;
    const char* mWhere;
    int mExpectedTop;
#else
    StackGuard(lua_State*, const char*, int = 0) {}
    void Check() const {}
#endif
};

}  // namespace zef::lua
