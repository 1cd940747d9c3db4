#pragma once
// Conversions between Lua values and host values, one `Converter<T>` per host type:
//   static void Push(lua_State*, const T&)        pushes one Lua value;
//   static Stored Get(lua_State*, int index)      reads one, throwing ConversionError on a
//                                                 value of the wrong kind.
// `Stored` is what a bound call keeps for the length of the call (usually T itself).
// Numbers (integers must be whole and in range), bool (true or false only), strings,
// std::optional (nil is empty), std::vector (a sequence table; std::array as a result),
// std::map<std::string, T>, enumerations (the number of a registered member) are here; tables, functions,
// callbacks and host objects come with their own headers. Get must only be used where a Lua error is caught: inside a bound
// call or a `StateHandle::Protect` body.
#include <lua.hpp>

#include <array>
#include <cmath>
#include <concepts>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace zef::lua {

// A Lua value that does not fit the host type asked for.
class ConversionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace bind {

// Host objects (classes exported through the registry) use the primary template, declared
// here and defined in bind/HostObject.h.
template <typename T>
struct Converter;

[[noreturn]] void ThrowExpected(lua_State* L, int index, const char* expected);

// Throws ConversionError when `value` is none of the members registered for the enumeration
// `type`, so a stray number never reaches a switch over the members (an enumeration that is
// registered nowhere takes any number).
void CheckEnumMember(std::type_index type, double value);

template <typename T>
requires std::is_arithmetic_v<T> &&(!std::same_as<T, bool>)struct Converter<T> {
    using Stored = T;
    static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
    static T Get(lua_State* L, int index) {
        if (!lua_isnumber(L, index)) ThrowExpected(L, index, "number");
        const lua_Number number = lua_tonumber(L, index);
        if constexpr (std::is_integral_v<T>) {
            // The range test is done in doubles; the upper bound of 64-bit types is exclusive.
            constexpr auto low = static_cast<lua_Number>(std::numeric_limits<T>::min());
            constexpr auto high = static_cast<lua_Number>(std::numeric_limits<T>::max());
            if (number != std::floor(number) || !(number >= low) || !(number < high + 1.0)) {
                throw ConversionError("number has no integer representation");
            }
            return static_cast<T>(number);
        } else {
            return static_cast<T>(number);
        }
    }
};

template <>
struct Converter<bool> {
    using Stored = bool;
    static void Push(lua_State* L, bool value) { lua_pushboolean(L, value ? 1 : 0); }
    // Only true and false: truthiness would let 0 or "false" switch something on.
    static bool Get(lua_State* L, int index) {
        if (lua_type(L, index) != LUA_TBOOLEAN) ThrowExpected(L, index, "boolean");
        return lua_toboolean(L, index) != 0;
    }
};

template <typename E>
requires std::is_enum_v<E>
struct Converter<E> {
    using Stored = E;
    using Underlying = std::underlying_type_t<E>;
    static void Push(lua_State* L, E value) {
        Converter<Underlying>::Push(L, static_cast<Underlying>(value));
    }
    static E Get(lua_State* L, int index) {
        const Underlying value = Converter<Underlying>::Get(L, index);
        CheckEnumMember(typeid(E), static_cast<double>(value));
        return static_cast<E>(value);
    }
};

// A view into the Lua string: valid while the value stays on the stack (a bound call's
// arguments do).
template <>
struct Converter<std::string_view> {
    using Stored = std::string_view;
    static void Push(lua_State* L, std::string_view text) { lua_pushlstring(L, text.data(), text.size()); }
    static std::string_view Get(lua_State* L, int index) {
        const int type = lua_type(L, index);
        if (type != LUA_TSTRING && type != LUA_TNUMBER) ThrowExpected(L, index, "string");
        std::size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return {text, length};
    }
};

template <>
struct Converter<std::string> {
    using Stored = std::string;
    static void Push(lua_State* L, const std::string& text) { lua_pushlstring(L, text.data(), text.size()); }
    static std::string Get(lua_State* L, int index) {
        return std::string(Converter<std::string_view>::Get(L, index));
    }
};

// File paths travel as strings.
template <>
struct Converter<std::filesystem::path> {
    using Stored = std::filesystem::path;
    static void Push(lua_State* L, const std::filesystem::path& path) { Converter<std::string>::Push(L, path.string()); }
    static std::filesystem::path Get(lua_State* L, int index) {
        return std::filesystem::path(Converter<std::string_view>::Get(L, index));
    }
};

template <>
struct Converter<const char*> {
    static void Push(lua_State* L, const char* text) {
        if (text == nullptr) {
            lua_pushnil(L);
        } else {
            lua_pushstring(L, text);
        }
    }
};

template <typename T>
struct Converter<std::optional<T>> {
    using Stored = std::optional<T>;
    static void Push(lua_State* L, const std::optional<T>& value) {
        if (value) {
            Converter<T>::Push(L, *value);
        } else {
            lua_pushnil(L);
        }
    }
    static std::optional<T> Get(lua_State* L, int index) {
        if (lua_isnoneornil(L, index)) return std::nullopt;
        return T(Converter<T>::Get(L, index));
    }
};

namespace detail {
// Converts index values to absolute ones so pushes do not move them.
inline int Absolute(lua_State* L, int index) {
    return (index > 0 || index <= LUA_REGISTRYINDEX) ? index : lua_gettop(L) + index + 1;
}
}  // namespace detail

template <typename T>
struct Converter<std::vector<T>> {
    using Stored = std::vector<T>;
    static void Push(lua_State* L, const std::vector<T>& items) {
        lua_createtable(L, static_cast<int>(items.size()), 0);
        int position = 0;
        for (const auto& item : items) {
            Converter<T>::Push(L, item);
            lua_rawseti(L, -2, ++position);
        }
    }
    static std::vector<T> Get(lua_State* L, int index) {
        if (!lua_istable(L, index)) ThrowExpected(L, index, "table");
        index = detail::Absolute(L, index);
        const auto count = static_cast<int>(lua_objlen(L, index));
        std::vector<T> items;
        items.reserve(static_cast<std::size_t>(count));
        for (int position = 1; position <= count; ++position) {
            lua_rawgeti(L, index, position);
            items.emplace_back(Converter<T>::Get(L, -1));
            lua_pop(L, 1);
        }
        return items;
    }
};

template <typename T, std::size_t N>
struct Converter<std::array<T, N>> {
    using Stored = std::array<T, N>;
    static void Push(lua_State* L, const std::array<T, N>& items) {
        lua_createtable(L, static_cast<int>(N), 0);
        for (std::size_t i = 0; i < N; ++i) {
            Converter<T>::Push(L, items[i]);
            lua_rawseti(L, -2, static_cast<int>(i + 1));
        }
    }
};

template <typename T>
struct Converter<std::map<std::string, T>> {
    using Stored = std::map<std::string, T>;
    static void Push(lua_State* L, const std::map<std::string, T>& entries) {
        lua_createtable(L, 0, static_cast<int>(entries.size()));
        for (const auto& [key, value] : entries) {
            lua_pushlstring(L, key.data(), key.size());
            Converter<T>::Push(L, value);
            lua_rawset(L, -3);
        }
    }
    static std::map<std::string, T> Get(lua_State* L, int index) {
        if (!lua_istable(L, index)) ThrowExpected(L, index, "table");
        index = detail::Absolute(L, index);
        std::map<std::string, T> entries;
        lua_pushnil(L);
        while (lua_next(L, index) != 0) {
            // Only string keys: converting a number key in place would break lua_next.
            if (lua_type(L, -2) != LUA_TSTRING) throw ConversionError("table with string keys expected");
            std::size_t length = 0;
            const char* key = lua_tolstring(L, -2, &length);
            entries.insert_or_assign(std::string(key, length), T(Converter<T>::Get(L, -1)));
            lua_pop(L, 1);
        }
        return entries;
    }
};

// Pushes any value whose converter is known, for callers that do not name the converter.
template <typename T>
void Push(lua_State* L, const T& value) {
    Converter<std::decay_t<T>>::Push(L, value);
}

}  // namespace bind
}  // namespace zef::lua
