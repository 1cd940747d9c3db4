/*
 * Checks that Lua functions wrapped as host callbacks pass their arguments on, that an empty
 * function gives an empty callback, and that callbacks which outlive their runtime can still be
 * called.
 */
#include "shell/LuaTools.h"

#include <gtest/gtest.h>

#include "lua/LuaRuntime.h"

namespace zef {
namespace {

TEST(LuaTools, WrapsLuaFunctionsAsCallbacksThatDieWithTheRuntime) {
    EXPECT_FALSE(LuaTools::ActionLuaCall({}));
    EXPECT_FALSE(LuaTools::EventActionLuaCallString({}));

    lua::LuaRuntime runtime;
    runtime.DoString("calls = '' function record(text) calls = calls .. (text or 'none') .. ',' end");
    const auto record = runtime.Global().Get<lua::LuaFunction>("record");
    const LuaTools::Action action = LuaTools::ActionLuaCall(record);
    const LuaTools::EventAction event = LuaTools::EventActionLuaCall(record);
    const LuaTools::EventActionString withText = LuaTools::EventActionLuaCallString(record);
    action();
    event();
    withText("clicked");
    EXPECT_EQ(runtime.Global().Get<std::string>("calls"), "none,none,clicked,");

    // The wrappers outlive the runtime here, so the calls below must return without throwing or
    // touching the closed Lua state.
    runtime.Destroy();
    action();
    withText("after");
}

}  // namespace
}  // namespace zef
