/*
 * Holds Lua values in registry slots and pushes them back on demand. The table and function forms
 * check the type, then share LuaRef::At; comparison, metatable changes and Has run inside Protect.
 */
#include "lua/LuaRef.h"

namespace zef::lua {

LuaRef LuaRef::At(lua_State* L, int index) {
    detail::StateHandle& handle = detail::StateHandle::From(L);
    // Ref gets no index, so the value is copied to the top for it.
    lua_pushvalue(L, index);
    LuaRef ref;
    ref.mSlot = std::make_shared<Slot>(handle.shared_from_this(), handle.Ref(L));
    return ref;
}

void LuaRef::Push(lua_State* L) const {
    if (IsAlive()) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, mSlot->ref);
    } else {
        lua_pushnil(L);
    }
}

bool operator==(const LuaRef& a, const LuaRef& b) {
    // Dead and empty references equal each other but no live one.
    if (!a.IsAlive() || !b.IsAlive()) return !a.IsAlive() && !b.IsAlive();
    if (a.mSlot == b.mSlot) return true;
    bool same = false;
    // Two At calls on one table make two slots, so the values are compared, without running __eq.
    a.Protect("LuaRef::operator==", [&](lua_State* L) {
        a.Push(L);
        b.Push(L);
        same = lua_rawequal(L, -1, -2) != 0;
    });
    return same;
}

LuaTable LuaTable::At(lua_State* L, int index) {
    if (!lua_istable(L, index)) bind::ThrowExpected(L, index, "table");
    LuaTable table;
    static_cast<LuaRef&>(table) = LuaRef::At(L, index);
    return table;
}

void LuaTable::SetMetatable(const LuaTable& metatable) const {
    Protect("LuaTable::SetMetatable", [&](lua_State* L) {
        Push(L);
        if (metatable.IsAlive()) {
            metatable.Push(L);
        } else {
            lua_pushnil(L);
        }
        lua_setmetatable(L, -2);
    });
}

LuaFunction LuaFunction::At(lua_State* L, int index) {
    if (!lua_isfunction(L, index)) bind::ThrowExpected(L, index, "function");
    LuaFunction function;
    static_cast<LuaRef&>(function) = LuaRef::At(L, index);
    return function;
}

bool LuaInterface::Has(std::string_view name) const {
    bool found = false;
    mTable.Protect("LuaInterface::Has", [&](lua_State* L) { found = PushMethod(L, name); });
    return found;
}

bool LuaInterface::PushMethod(lua_State* L, std::string_view name) const {
    mTable.Push(L);
    lua_pushlstring(L, name.data(), name.size());
    // Follows __index, so inherited functions are found; that can raise an error, so callers run
    // this in Protect. The function stays on top for CallTop.
    lua_gettable(L, -2);
    return lua_isfunction(L, -1);
}

}  // namespace zef::lua
