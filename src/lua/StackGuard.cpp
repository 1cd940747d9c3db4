/*
 * Supplies the debug form of Check(); without ZEF_DEBUG_STACK_GUARD the header's empty inline one
 * is used instead.
 */
#include "lua/StackGuard.h"

#ifdef ZEF_DEBUG_STACK_GUARD
#include <cstdio>
#include <cstdlib>

namespace zef::lua {

void StackGuard::Check() const {
    const int top = lua_gettop(mState);
    if (top == mExpectedTop) return;
    std::fprintf(stderr, "Lua stack imbalance in %s: top %d, expected %d\n", mWhere, top, mExpectedTop);
    std::abort();
}

}  // namespace zef::lua
#endif
