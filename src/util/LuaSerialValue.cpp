/*
 * Converts between values on a Lua stack and SerialValue trees. Reading recurses through nested
 * tables and puts each table's entries in a settled order: the array part first, then the other
 * keys sorted by kind and value. Pushing rebuilds the value by the same recursion. Tables are read
 * and filled raw, so metamethods play no part.
 */
#include "util/LuaSerialValue.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>


namespace zef {
namespace {

// Declared early because Read and ReadTable call each other.
SerialValue Read(lua_State* L, int index, int depth);

// Numbers, then strings, then booleans, then tables (each kind in its own order).
int KindRank(const SerialValue& key) {
    if (std::holds_alternative<double>(key.value)) return 0;
    if (std::holds_alternative<std::string>(key.value)) return 1;
    if (std::holds_alternative<bool>(key.value)) return 2;
    return 3;
}

// Keys are compared by value only when their kinds match, which keeps the std::get calls from
// throwing. Keys 10, "b", true, 2 and "a" come out as 2, 10, "a", "b", true.
bool KeyBefore(const SerialEntry& a, const SerialEntry& b) {
    const int rankA = KindRank(a.key);
    const int rankB = KindRank(b.key);
    if (rankA != rankB) return rankA < rankB;
    if (const auto* number = std::get_if<double>(&a.key.value)) return *number < std::get<double>(b.key.value);
    if (const auto* text = std::get_if<std::string>(&a.key.value)) return *text < std::get<std::string>(b.key.value);
    if (const auto* flag = std::get_if<bool>(&a.key.value)) return !*flag && std::get<bool>(b.key.value);
    return false;  // table keys keep the order they were found in
}

// Needs an absolute index, since the pushes below would shift a relative one. The depth limit is
// also what ends the recursion for a table that contains itself.
SerialValue::Table ReadTable(lua_State* L, int index, int depth) {
    if (depth > kMaxSerialDepth) {
        throw std::invalid_argument("a table nested deeper than " + std::to_string(kMaxSerialDepth) +
                                    " levels (or holding itself) cannot be serialized");
    }
    luaL_checkstack(L, 4, "serializing a table");
    const int length = static_cast<int>(lua_objlen(L, index));
    SerialValue::Table items;
    for (int i = 1; i <= length; ++i) {
        lua_rawgeti(L, index, i);
        // The length may span holes, so nil slots are skipped: if it is 3 for {1, nil, 3}, the
        // entries have keys 1 and 3.
        if (!lua_isnil(L, -1)) items.push_back({static_cast<double>(i), Read(L, lua_gettop(L), depth + 1)});
        lua_pop(L, 1);
    }
    SerialValue::Table others;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        // True for the keys the first loop has already visited. With length 3, key 2 is skipped
        // here while 2.5, 0 and 4 are kept. The type test comes first so that the string "2" is
        // not taken for a number, and the range tests come before the cast to int, which is
        // undefined for a number that int cannot hold.
        const bool inArray = lua_type(L, -2) == LUA_TNUMBER && lua_tonumber(L, -2) >= 1 &&
                             lua_tonumber(L, -2) <= length &&
                             lua_tonumber(L, -2) == static_cast<double>(static_cast<int>(lua_tonumber(L, -2)));
        if (!inArray) {
            // Copy the key: reading a number key as a string would change it for lua_next.
            lua_pushvalue(L, -2);
            SerialValue key = Read(L, lua_gettop(L), depth + 1);
            // With the copy gone the value is on top again, which is where the next Read looks.
            lua_pop(L, 1);
            others.push_back({std::move(key), Read(L, lua_gettop(L), depth + 1)});
        }
        // Drops the value but leaves the key, which lua_next needs to find the following entry.
        lua_pop(L, 1);
    }
    // lua_next follows the hash layout, so sorting makes the order depend on the keys instead. The
    // sort must be stable because table keys compare as equal.
    std::stable_sort(others.begin(), others.end(), KeyBefore);
    items.insert(items.end(), others.begin(), others.end());
    return items;
}

// Leaves the stack as it was. Functions, userdata and threads end in the default branch and are
// refused.
SerialValue Read(lua_State* L, int index, int depth) {
    switch (lua_type(L, index)) {
        case LUA_TNIL:
        case LUA_TNONE:
            return {};
        case LUA_TBOOLEAN:
            return SerialValue(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER:
            return SerialValue(static_cast<double>(lua_tonumber(L, index)));
        case LUA_TSTRING: {
            std::size_t size = 0;
            const char* text = lua_tolstring(L, index, &size);
            // Built with the length, so zero bytes inside a Lua string are kept.
            return SerialValue(std::string(text, size));
        }
        case LUA_TTABLE:
            return SerialValue(ReadTable(L, index, depth));
        default:
            throw std::invalid_argument(std::string("a value of type ") + luaL_typename(L, index) +
                                        " cannot be serialized");
    }
}

}  // namespace

SerialValue ReadSerialValue(lua_State* L, int index) {
    // Reading pushes onto the stack, so an index such as -1 would soon point at another slot.
    return Read(L, lua::bind::detail::Absolute(L, index), 0);
}

// Leaves exactly one new value on the stack. The three slots are for a table plus the key and
// value being stored in it; each nested call reserves its own.
void PushSerialValue(lua_State* L, const SerialValue& value) {
    luaL_checkstack(L, 3, "loading a serialized value");
    std::visit(
        [L](const auto& item) {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                lua_pushnil(L);
            } else if constexpr (std::is_same_v<T, bool>) {
                lua_pushboolean(L, item ? 1 : 0);
            } else if constexpr (std::is_same_v<T, double>) {
                lua_pushnumber(L, item);
            } else if constexpr (std::is_same_v<T, std::string>) {
                lua_pushlstring(L, item.data(), item.size());
            } else {
                lua_createtable(L, 0, static_cast<int>(item.size()));
                for (const SerialEntry& entry : item) {
                    // Lua raises an error for a nil key, so such an entry is left out.
                    if (entry.key.IsNil()) continue;
                    PushSerialValue(L, entry.key);
                    PushSerialValue(L, entry.value);
                    // The table lies below the key and value, hence -3; storing pops both, so the
                    // table is on top for the next entry.
                    lua_rawset(L, -3);
                }
            }
        },
        value.value);
}

}  // namespace zef
