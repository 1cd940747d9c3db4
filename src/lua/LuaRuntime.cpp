#include "lua/LuaRuntime.h"

#include <utility>

#include "lua/bind/Export.h"
#include "lua/detail/ScriptLibraries.h"

namespace zef::lua {
namespace {

// One basic step of the incremental collector per maintenance call: the collector paces
// itself as scripts allocate, so the periodic step only keeps it moving while they are idle
// (a larger step costs tens of microseconds on every maintenance frame).
constexpr int kMaintenanceStepKb = 0;

// Loads the module the host loader gives; false with the error message on top when its text
// does not compile. Kept apart from the searcher so no C++ object is alive when it raises.
bool LoadHostModule(lua_State* L, detail::StateHandle& handle) {
    std::size_t length = 0;
    const char* name = luaL_checklstring(L, 1, &length);
    std::string filepath(name, length);
    std::optional<std::string> text;
    if (handle.moduleLoader) text = handle.moduleLoader(filepath);
    if (!text) {
        lua_pushfstring(L, "\n\tno module '%s' from the host loader", name);
        return true;
    }
    const std::string chunkName = "@" + filepath;
    if (detail::LoadSourceText(L, *text, chunkName.c_str()) != 0) {
        lua_pushfstring(L, "error loading module '%s':\n\t%s", name, lua_tostring(L, -1));
        return false;
    }
    return true;
}

int SearchHostModule(lua_State* L) {
    auto* handle = static_cast<detail::StateHandle*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (!LoadHostModule(L, *handle)) return lua_error(L);
    return 1;
}

// The host searcher goes last in package.loaders, after the preloaded modules: the only
// searchers the scripts have.
void InstallSearcher(lua_State* L, detail::StateHandle& handle) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    lua_pushlightuserdata(L, &handle);
    lua_pushcclosure(L, &SearchHostModule, 1);
    lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
    lua_pop(L, 2);
}

// A failed `require` leaves a marker in package.loaded, so a second attempt would only say
// "loop or previous error". The wrapper puts back what was there before the attempt.
constexpr std::string_view kRequireRetry = R"(
local rawRequire, loaded, pcall, error, type = require, package.loaded, pcall, error, type
require = function(name)
    local before = loaded[name]
    local ok, result = pcall(rawRequire, name)
    if ok then return result end
    if type(name) == "string" then loaded[name] = before end
    error(result, 0)
end
)";

void InstallRequireRetry(lua_State* L) {
    if (luaL_loadbufferx(L, kRequireRetry.data(), kRequireRetry.size(), "=require", "t") != 0) lua_error(L);
    lua_call(L, 0, 0);
}

}  // namespace

LuaRuntime::LuaRuntime(Options options) : mHandle(detail::StateHandle::Create(options.memoryLimit)) {
    mHandle->Protect("LuaRuntime setup", [this](lua_State* L) {
        InstallSearcher(L, *mHandle);
        InstallRequireRetry(L);
        bind::ExportRegistry(L);
    });
}

LuaRuntime::~LuaRuntime() {
    Destroy();
}

void LuaRuntime::SetLoader(Loader loader) {
    mHandle->moduleLoader = std::move(loader);
}

void LuaRuntime::DoString(std::string_view text, std::string_view chunkName) {
    DoBuffer(text, chunkName);
}

void LuaRuntime::DoBuffer(std::string_view bytes, std::string_view chunkName, const LuaTable& environment) {
    if (!environment.IsEmpty() && !environment.IsAlive()) {
        throw LuaError("the environment table belongs to a destroyed Lua runtime");
    }
    const std::string name(chunkName);
    mHandle->Protect("LuaRuntime::DoBuffer", [&](lua_State* L) {
        if (detail::LoadSourceText(L, bytes, name.c_str()) != 0) lua_error(L);
        if (environment) {
            environment.Push(L);
            lua_setfenv(L, -2);
        }
        lua_call(L, 0, 0);
    });
}

LuaTable LuaRuntime::Global() {
    LuaTable global;
    mHandle->Protect("LuaRuntime::Global", [&](lua_State* L) { global = LuaTable::At(L, LUA_GLOBALSINDEX); });
    return global;
}

LuaTable LuaRuntime::NewTable() {
    LuaTable table;
    mHandle->Protect("LuaRuntime::NewTable", [&](lua_State* L) {
        lua_newtable(L);
        table = LuaTable::At(L, -1);
    });
    return table;
}

void LuaRuntime::Maintenance() {
    mHandle->Protect("LuaRuntime::Maintenance", [&](lua_State* L) {
        mHandle->ReleaseDroppedRefs();
        lua_gc(L, LUA_GCSTEP, kMaintenanceStepKb);
    });
}

void LuaRuntime::CollectGarbage() {
    mHandle->Protect("LuaRuntime::CollectGarbage", [&](lua_State* L) {
        mHandle->ReleaseDroppedRefs();
        lua_gc(L, LUA_GCCOLLECT, 0);
    });
}

void LuaRuntime::Destroy() {
    mHandle->Close(true);
}

void LuaRuntime::Dispose() {
    mHandle->Close(false);
}

}  // namespace zef::lua
