#include "lua/LuaRuntime.h"

#include <utility>

#include "lua/bind/Export.h"

namespace zef::lua {
namespace {

// One basic step of the incremental collector per maintenance call: the collector paces
// itself as scripts allocate, so the periodic step only keeps it moving while they are idle
// (a larger step costs tens of microseconds on every maintenance frame).
constexpr int kMaintenanceStepKb = 0;

// LuaJIT does not verify bytecode, and a crafted chunk corrupts memory, so every loader the
// host offers (its own and the scripts' load, loadstring, loadfile, dofile) takes source text
// only and refuses bytecode with one message.
constexpr const char* kWrongModeMessage = "attempt to load chunk with wrong mode";
constexpr const char* kBytecodeRefused = "cannot load bytecode: scripts load from Lua source text only";

int LoadSourceText(lua_State* L, std::string_view text, const char* chunkName) {
    const int status = luaL_loadbufferx(L, text.data(), text.size(), chunkName, "t");
    if (status != 0 && lua_type(L, -1) == LUA_TSTRING &&
        std::string_view(lua_tostring(L, -1)) == kWrongModeMessage) {
        lua_pop(L, 1);
        lua_pushstring(L, kBytecodeRefused);
    }
    return status;
}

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
    if (LoadSourceText(L, *text, chunkName.c_str()) != 0) {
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

// The host searcher goes second in package.loaders: after the preloaded modules, before the
// file searchers.
void InstallSearcher(lua_State* L, detail::StateHandle& handle) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    for (int position = static_cast<int>(lua_objlen(L, -1)); position >= 2; --position) {
        lua_rawgeti(L, -1, position);
        lua_rawseti(L, -2, position + 1);
    }
    lua_pushlightuserdata(L, &handle);
    lua_pushcclosure(L, &SearchHostModule, 1);
    lua_rawseti(L, -2, 2);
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

// The scripts' own loaders, with the mode forced to text. Called with the two messages.
constexpr std::string_view kTextOnlyLoaders = R"(
local wrongMode, refused = ...
local rawload, rawloadfile, error = load, loadfile, error
local function textOnly(chunk, message)
    if chunk == nil and message == wrongMode then message = refused end
    return chunk, message
end
load = function(chunk, chunkname, mode, env) return textOnly(rawload(chunk, chunkname, "t", env)) end
loadstring = function(text, chunkname) return textOnly(rawload(text, chunkname, "t")) end
loadfile = function(filename, mode, env) return textOnly(rawloadfile(filename, "t", env)) end
dofile = function(filename)
    local chunk, message = loadfile(filename)
    if chunk == nil then error(message, 0) end
    return chunk()
end
)";

void RunPrelude(lua_State* L, std::string_view code, const char* name, int args) {
    if (luaL_loadbufferx(L, code.data(), code.size(), name, "t") != 0) lua_error(L);
    lua_insert(L, -1 - args);
    lua_call(L, args, 0);
}

void InstallRequireRetry(lua_State* L) {
    RunPrelude(L, kRequireRetry, "=require", 0);
}

void InstallTextOnlyLoaders(lua_State* L) {
    lua_pushstring(L, kWrongModeMessage);
    lua_pushstring(L, kBytecodeRefused);
    RunPrelude(L, kTextOnlyLoaders, "=loaders", 2);
}

}  // namespace

LuaRuntime::LuaRuntime(Options options) : mHandle(detail::StateHandle::Create(options.memoryLimit)) {
    mHandle->Protect("LuaRuntime setup", [this](lua_State* L) {
        InstallSearcher(L, *mHandle);
        InstallRequireRetry(L);
        InstallTextOnlyLoaders(L);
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
        if (LoadSourceText(L, bytes, name.c_str()) != 0) lua_error(L);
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
