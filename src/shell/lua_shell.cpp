/*
 * Gives scripts their logging, timing, runtime and restart functions. RegisterShellExports runs
 * four helpers that describe host classes to one registry. Most entries bind a host function or a
 * small lambda, but the three log calls read the Lua stack themselves: MessageAndArguments turns
 * the first value into text and the rest into formatter arguments through ToFormatArg, and Log
 * receives plain C++ values. The stack helpers leave the stack at the height they found it.
 */
#include "shell/lua_shell.h"

#include <lua.hpp>

#include <optional>
#include <string>
#include <vector>

#include "shell/App.h"
#include "lua/LuaRuntime.h"
#include "shell/LuaManager.h"
#include "util/Log.h"
#include "util/PerfTool.h"
#include "util/lua_util.h"

namespace zef {

namespace {

// The value's text as the script's tostring gives it.
std::string TextOf(lua_State* L, int index) {
    // Made absolute before the pushes below, which would shift what a relative index means: with 3
    // values on the stack, -1 becomes 3 - 1 + 1 = 3.
    if (index < 0) index = lua_gettop(L) + index + 1;
    // Going through the global function applies __tostring metamethods, and also a replacement the
    // script has installed for tostring.
    lua_getglobal(L, "tostring");
    lua_pushvalue(L, index);
    lua_call(L, 1, 1);
    std::size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    // The explicit length keeps zero bytes inside the text. A null pointer, which a replaced
    // tostring can cause by returning something like a table, gives an empty string. The copy is
    // made before the pop because Lua may free the string once it is off the stack.
    std::string result(text != nullptr ? text : "", text != nullptr ? length : 0);
    lua_pop(L, 1);
    return result;
}

// Script values as formatter arguments: integral numbers print as integers, nil as absent.
FormatArg ToFormatArg(lua_State* L, int index) {
    // Strings, tables, functions and the other types not listed fall to the default case and are
    // passed as text.
    switch (lua_type(L, index)) {
        case LUA_TNIL:
        case LUA_TNONE:
            return {};
        case LUA_TBOOLEAN:
            return FormatArg(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER: {
            const lua_Number number = lua_tonumber(L, index);
            const auto integral = static_cast<lua_Integer>(number);
            // A round trip through the integer type finds whole numbers: 3.0 becomes 3 and
            // compares equal, so it is passed as an integer; 3.5 also becomes 3, differs, and
            // stays a double.
            if (static_cast<lua_Number>(integral) == number)
                return FormatArg(static_cast<std::int64_t>(integral));
            return FormatArg(static_cast<double>(number));
        }
        default:
            return FormatArg(TextOf(L, index));
    }
}

// (msg, ...) from the script: the message in its text form and the arguments after it.
std::pair<std::string, std::vector<FormatArg>> MessageAndArguments(lua_State* L) {
    // A message that is not a string is accepted too; a number or a table is logged as its
    // tostring text.
    std::string message = TextOf(L, 1);
    std::vector<FormatArg> args;
    // ToFormatArg restores the stack, so lua_gettop gives the same bound on each pass. A nil in
    // the middle keeps its place: for the arguments (nil, 5) the list holds an absent value and
    // then 5, so {1} still finds 5.
    for (int index = 2; index <= lua_gettop(L); ++index) args.push_back(ToFormatArg(L, index));
    return {std::move(message), std::move(args)};
}

void RegisterLog(lua::BindingRegistry& registry) {
    RegisterLogLevel(registry, "Zef");
    // I, W and E take the raw lua_State because their number of arguments varies, which a fixed
    // C++ signature could not express.
    registry.Class<Log>("Zef", "Log")
        .StaticProperty(
            "Level", [] { return Log::Level(); }, [](LogLevel level) { Log::SetLevel(level); })
        .Static("I",
                [](lua_State* L) {
                    auto [message, args] = MessageAndArguments(L);
                    Log::I(message, args);
                })
        .Describe("Logs at info level, with {0}, {1}, ... replaced by the further arguments", {"format", "..."})
        .Static("W",
                [](lua_State* L) {
                    auto [message, args] = MessageAndArguments(L);
                    Log::W(message, args);
                })
        .Describe("Logs a warning, with {0}, {1}, ... replaced by the further arguments", {"format", "..."})
        .Static("E", [](lua_State* L) {
            auto [message, args] = MessageAndArguments(L);
            Log::E(message, args);
        })
        .Describe("Logs an error, with {0}, {1}, ... replaced by the further arguments", {"format", "..."});
}

void RegisterPerfTool(lua::BindingRegistry& registry) {
    // The frame times are given getters without setters, so scripts can read them but not assign
    // them; LogEnable has both.
    registry.Class<PerfTool>("Zef", "PerfTool")
        .StaticProperty("LogEnable", &PerfTool::LogEnabled,
                        [](bool enable) { PerfTool::SetLogEnable(enable); })
        .Static("MarkStart", &PerfTool::MarkStart)
        .Static("GetUseTime", &PerfTool::GetUseTime)
        .Static("PrintUseTime", &PerfTool::PrintUseTime)
        .Static("OnUpdate", &PerfTool::OnUpdate)
        .StaticProperty("LastFrameTime", &PerfTool::LastFrameTime)
        .StaticProperty("Avg2FrameTime", &PerfTool::Avg2FrameTime)
        .StaticProperty("Avg5FrameTime", &PerfTool::Avg5FrameTime)
        .StaticProperty("Avg10FrameTime", &PerfTool::Avg10FrameTime);
}

// Handed over without ownership: a script only reaches the runtime it runs in.
void RegisterLuaRuntime(lua::BindingRegistry& registry) {
    registry.Class<lua::LuaRuntime>("", "LuaRuntime")
        .Method("DoString",
                [](lua::LuaRuntime& runtime, std::string text, std::optional<std::string> chunkName) {
                    // The chunk name is optional for scripts; leaving it out gives "chunk".
                    runtime.DoString(text, chunkName.value_or("chunk"));
                })
        .Method("CollectGarbage", &lua::LuaRuntime::CollectGarbage)
        .Property("MemoryUsed", [](const lua::LuaRuntime& runtime) { return static_cast<double>(runtime.MemoryUsed()); });
}

void RegisterLuaManager(lua::BindingRegistry& registry) {
    // The LuaRuntime property asks the manager for its current runtime, so reading it again after
    // a soft restart gives the new one. The PUBLIC_KEY setter owns its string parameter and can
    // therefore move it into the static field.
    registry.Class<LuaManager>("", "LuaManager")
        .Base<engine::Component>()
        .StaticProperty("Instance", [] { return LuaManager::Instance(); })
        .StaticProperty(
            "willRestart", [] { return LuaManager::willRestart; },
            [](bool value) { LuaManager::willRestart = value; })
        .StaticProperty("GCInterval", [] { return LuaManager::GCInterval; })
        .StaticProperty(
            "PUBLIC_KEY", [] { return LuaManager::PUBLIC_KEY; },
            [](std::string key) { LuaManager::PUBLIC_KEY = std::move(key); })
        .Property("LuaRuntime", &LuaManager::LuaRuntime)
        .Static("RestartGame", &LuaManager::RestartGame)
        .Static("ReallyRestartGame", &LuaManager::ReallyRestartGame);
    registry.Class<App>("", "App").Static("Restart", &App::Restart);
}

}  // namespace

void RegisterShellExports(lua::BindingRegistry& registry) {
    RegisterLog(registry);
    RegisterPerfTool(registry);
    RegisterLuaRuntime(registry);
    RegisterLuaManager(registry);
}

}  // namespace zef
