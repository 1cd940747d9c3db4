/*
 * Wraps a live Lua function in a typed callback; a dead one becomes an empty std::function, which
 * a caller can test before calling.
 */
#include "shell/LuaTools.h"

namespace zef {

LuaTools::Action LuaTools::ActionLuaCall(const lua::LuaFunction& func) {
    if (!func.IsAlive()) return {};
    return lua::LuaCallback<void()>(func);
}

LuaTools::EventAction LuaTools::EventActionLuaCall(const lua::LuaFunction& func) {
    return ActionLuaCall(func);
}

LuaTools::EventActionString LuaTools::EventActionLuaCallString(const lua::LuaFunction& func) {
    if (!func.IsAlive()) return {};
    return lua::LuaCallback<void(const std::string&)>(func);
}

}  // namespace zef
