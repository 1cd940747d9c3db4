/*
 * Describes the Lua runtime, its manager and the app restart to the script binding layer, one
 * chained description per class. RegisterShellExports is the entry point and runs the two helpers
 * on the same registry. Existing host functions are bound directly, while lambdas adapt static
 * fields, a default argument and a number conversion.
 */
#include "shell/ShellExports.h"

#include <optional>
#include <string>

#include "lua/LuaRuntime.h"
#include "shell/App.h"
#include "shell/LuaManager.h"

namespace zef {

namespace {

// Handed over without ownership: a script only reaches the runtime it runs in.
void RegisterLuaRuntime(lua::BindingRegistry& registry) {
    registry.Class<lua::LuaRuntime>("", "LuaRuntime")
        .Method("DoString",
                [](lua::LuaRuntime& runtime, std::string text, std::optional<std::string> chunkName) {
                    // An absent chunkName falls back to "chunk", the name Main also gives its
                    // start-up chunk.
                    runtime.DoString(text, chunkName.value_or("chunk"));
                })
        .Describe("Runs the text as a Lua chunk, named \"chunk\" by default", {"text", "chunkName"})
        .Method("CollectGarbage", &lua::LuaRuntime::CollectGarbage)
        .Property("MemoryUsed",
                  [](const lua::LuaRuntime& runtime) { return static_cast<double>(runtime.MemoryUsed()); });
}

void RegisterLuaManager(lua::BindingRegistry& registry) {
    // GCInterval has a getter alone, so scripts cannot set it. Writing true to willRestart does
    // the same as RestartGame, and writing false before Main's frame step takes the flag withdraws
    // the request.
    registry.Class<LuaManager>("", "LuaManager")
        .Base<engine::Component>()
        .StaticProperty("Instance", &LuaManager::Instance)
        .StaticProperty(
            "willRestart", [] { return LuaManager::willRestart; },
            [](bool value) { LuaManager::willRestart = value; })
        .StaticProperty("GCInterval", [] { return LuaManager::GCInterval; })
        .StaticProperty(
            "PUBLIC_KEY", [] { return LuaManager::PUBLIC_KEY; },
            [](std::string key) { LuaManager::PUBLIC_KEY = std::move(key); })
        .Property("LuaRuntime", &LuaManager::LuaRuntime)
        .Static("RestartGame", &LuaManager::RestartGame)
        .Describe("Asks for a soft restart, which the next frames carry out")
        .Static("ReallyRestartGame", &LuaManager::ReallyRestartGame)
        .Describe("Tears the Lua runtime down and builds it again, now; called by a script, the frame's further "
                  "script calls are skipped and Main loads Application into the new runtime at its next frame "
                  "step, without the hot-update check that RestartGame's restart runs");
    registry.Class<App>("", "App")
        .Static("Restart", &App::Restart)
        .Describe("A hard restart: the whole start-up runs again");
}

}  // namespace

void RegisterShellExports(lua::BindingRegistry& registry) {
    RegisterLuaRuntime(registry);
    RegisterLuaManager(registry);
}

}  // namespace zef
