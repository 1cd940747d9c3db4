#pragma once
// Turns Lua functions into the host callback types that engine controls take. Each callback
// holds the function through its runtime: once the runtime is destroyed (a restart) calling
// it does nothing. An absent (empty or dead) function gives an empty callback. Main thread
// only.
#include <functional>
#include <string>

#include "lua/LuaRef.h"

namespace zef {

class LuaTools {
  public:
    using Action = std::function<void()>;
    // The listener type of the engine's UI events, without and with a text argument.
    using EventAction = std::function<void()>;
    using EventActionString = std::function<void(const std::string&)>;

    // Calls `func` with no arguments.
    static Action ActionLuaCall(const lua::LuaFunction& func);
    static EventAction EventActionLuaCall(const lua::LuaFunction& func);
    // Calls `func` with the event's text.
    static EventActionString EventActionLuaCallString(const lua::LuaFunction& func);
};

}  // namespace zef
