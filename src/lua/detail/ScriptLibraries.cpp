#include "lua/detail/ScriptLibraries.h"

namespace zef::lua::detail {
namespace {

constexpr std::string_view kWrongModeMessage = "attempt to load chunk with wrong mode";
constexpr const char* kBytecodeRefused = "cannot load bytecode: scripts load from Lua source text only";

// LuaJIT's message for refused bytecode does not say why.
int ExplainRefusal(lua_State* L, int status) {
    if (status != 0 && lua_type(L, -1) == LUA_TSTRING && lua_tostring(L, -1) == kWrongModeMessage) {
        lua_pop(L, 1);
        lua_pushstring(L, kBytecodeRefused);
    }
    return status;
}

// --- the loaders: load, loadstring, loadfile, dofile, all text only ----------------------

// The chunk, or nil and the message; an environment table at `envIndex` (0: none) becomes
// the chunk's globals.
int FinishLoad(lua_State* L, int status, int envIndex) {
    if (ExplainRefusal(L, status) != 0) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    if (envIndex != 0 && lua_istable(L, envIndex)) {
        lua_pushvalue(L, envIndex);
        lua_setfenv(L, -2);
    }
    return 1;
}

// Pieces from the reader function at index 1; each is kept alive in slot 5 while parsed.
const char* ReadPiece(lua_State* L, void*, std::size_t* size) {
    luaL_checkstack(L, 2, "too many nested functions");
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
    lua_replace(L, 5);
    return lua_tolstring(L, 5, size);
}

// load(chunk [, chunkname [, mode [, env]]]): the mode is always text.
int Load(lua_State* L) {
    const char* name = luaL_optstring(L, 2, nullptr);
    if (lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER) {
        std::size_t length = 0;
        const char* text = lua_tolstring(L, 1, &length);
        lua_settop(L, 4);
        return FinishLoad(L, luaL_loadbufferx(L, text, length, name != nullptr ? name : text, "t"), 4);
    }
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_settop(L, 5);
    return FinishLoad(L, lua_loadx(L, &ReadPiece, nullptr, name != nullptr ? name : "=(load)", "t"), 4);
}

int LoadString(lua_State* L) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    const char* name = luaL_optstring(L, 2, text);
    return FinishLoad(L, luaL_loadbufferx(L, text, length, name, "t"), 0);
}

int LoadFile(lua_State* L) {
    const char* filename = luaL_optstring(L, 1, nullptr);
    lua_settop(L, 3);
    return FinishLoad(L, luaL_loadfilex(L, filename, "t"), 3);
}

int DoFile(lua_State* L) {
    const char* filename = luaL_optstring(L, 1, nullptr);
    lua_settop(L, 1);
    if (ExplainRefusal(L, luaL_loadfilex(L, filename, "t")) != 0) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

// --- library functions that call back into Lua from C --------------------------------------

// Calls the library function in upvalue 1 with the caller's arguments. Being a host C
// function, it has passed the native stack check on the way in.
int CallChecked(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// A function made by coroutine.wrap: upvalue 1 is LuaJIT's resume, upvalue 2 the coroutine.
int ResumeWrapped(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_insert(L, 2);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    if (lua_toboolean(L, 1)) return lua_gettop(L) - 1;
    lua_settop(L, 2);
    if (lua_type(L, 2) == LUA_TSTRING) {
        luaL_where(L, 1);
        lua_insert(L, 2);
        lua_concat(L, 2);
    }
    return lua_error(L);
}

// coroutine.wrap(f): upvalue 1 is LuaJIT's resume, upvalue 2 its create.
int Wrap(lua_State* L) {
    lua_settop(L, 1);
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_insert(L, 1);
    lua_call(L, 1, 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_pushcclosure(L, &ResumeWrapped, 2);
    return 1;
}

// --- the debug library's reading faces ------------------------------------------------------

// Upvalues of Lua functions only: those of host functions are the host's own data.
int GetUpvalue(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const int index = luaL_checkint(L, 2);
    if (lua_iscfunction(L, 1)) return 0;
    const char* name = lua_getupvalue(L, 1, index);
    if (name == nullptr) return 0;
    lua_pushstring(L, name);
    lua_insert(L, -2);
    return 2;
}

int SetUpvalue(lua_State* L) {
    luaL_checkany(L, 3);
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const int index = luaL_checkint(L, 2);
    if (lua_iscfunction(L, 1)) return 0;
    lua_settop(L, 3);
    const char* name = lua_setupvalue(L, 1, index);
    if (name == nullptr) return 0;
    lua_pushstring(L, name);
    return 1;
}

void SetFunction(lua_State* L, const char* table, const char* name, lua_CFunction function, int upvalues = 0) {
    lua_pushcclosure(L, function, upvalues);
    lua_getglobal(L, table);
    lua_insert(L, -2);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

void PushField(lua_State* L, const char* table, const char* name) {
    lua_getglobal(L, table);
    lua_getfield(L, -1, name);
    lua_remove(L, -2);
}

void CheckNativeStack(lua_State* L, const char* table, const char* name) {
    PushField(L, table, name);
    SetFunction(L, table, name, &CallChecked, 1);
}

void CheckNativeStackGlobal(lua_State* L, const char* name) {
    lua_getglobal(L, name);
    lua_pushcclosure(L, &CallChecked, 1);
    lua_setglobal(L, name);
}

void RemoveField(lua_State* L, const char* table, const char* name) {
    lua_getglobal(L, table);
    lua_pushnil(L);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

void OpenLibrary(lua_State* L, lua_CFunction open, const char* name) {
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

// package.loaders keeps the preloaded modules only; the runtime adds the host's loader.
void KeepPreloadSearcherOnly(lua_State* L) {
    PushField(L, "package", "loaders");
    for (int position = static_cast<int>(lua_objlen(L, -1)); position >= 2; --position) {
        lua_pushnil(L);
        lua_rawseti(L, -2, position);
    }
    lua_pop(L, 1);
    RemoveField(L, "package", "loadlib");
}

void RestrictDebug(lua_State* L) {
    for (const char* name : {"getregistry", "getmetatable", "setmetatable", "setlocal", "upvalueid"}) {
        RemoveField(L, "debug", name);
    }
    SetFunction(L, "debug", "getupvalue", &GetUpvalue);
    SetFunction(L, "debug", "setupvalue", &SetUpvalue);
}

void InstallLoaders(lua_State* L) {
    lua_register(L, "load", &Load);
    lua_register(L, "loadstring", &LoadString);
    lua_register(L, "loadfile", &LoadFile);
    lua_register(L, "dofile", &DoFile);
}

void CheckCallbacksIntoLua(lua_State* L) {
    PushField(L, "coroutine", "resume");
    PushField(L, "coroutine", "create");
    SetFunction(L, "coroutine", "wrap", &Wrap, 2);
    CheckNativeStack(L, "coroutine", "resume");
    CheckNativeStack(L, "string", "gsub");
    CheckNativeStack(L, "string", "format");
    CheckNativeStack(L, "table", "sort");
    CheckNativeStackGlobal(L, "print");
    CheckNativeStackGlobal(L, "require");
    CheckNativeStackGlobal(L, "collectgarbage");
}

}  // namespace

void OpenScriptLibraries(lua_State* L) {
    OpenLibrary(L, &luaopen_base, "");
    OpenLibrary(L, &luaopen_package, LUA_LOADLIBNAME);
    OpenLibrary(L, &luaopen_table, LUA_TABLIBNAME);
    OpenLibrary(L, &luaopen_io, LUA_IOLIBNAME);
    OpenLibrary(L, &luaopen_os, LUA_OSLIBNAME);
    OpenLibrary(L, &luaopen_string, LUA_STRLIBNAME);
    OpenLibrary(L, &luaopen_math, LUA_MATHLIBNAME);
    OpenLibrary(L, &luaopen_debug, LUA_DBLIBNAME);
    OpenLibrary(L, &luaopen_bit, LUA_BITLIBNAME);
    OpenLibrary(L, &luaopen_jit, LUA_JITLIBNAME);
    KeepPreloadSearcherOnly(L);
    RestrictDebug(L);
    InstallLoaders(L);
    CheckCallbacksIntoLua(L);
}

int LoadSourceText(lua_State* L, std::string_view text, const char* chunkName) {
    return ExplainRefusal(L, luaL_loadbufferx(L, text.data(), text.size(), chunkName, "t"));
}

}  // namespace zef::lua::detail
