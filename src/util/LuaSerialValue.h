#pragma once
// Scripts' values as SerialValues and back: nil, booleans, numbers, strings and tables of
// those (nested up to kMaxSerialDepth). A table's entries are taken in a fixed order, whole
// keys 1..n first and then the other keys sorted (numbers before strings), so the same table
// always gives the same file. Functions, host objects and the like cannot be saved: reading one
// is an error naming its type.
#include "lua/bind/Convert.h"
#include "util/SerialValue.h"

namespace zef {

inline constexpr int kMaxSerialDepth = 64;

SerialValue ReadSerialValue(lua_State* L, int index);
void PushSerialValue(lua_State* L, const SerialValue& value);

}  // namespace zef

namespace zef::lua::bind {

template <>
struct Converter<SerialValue> {
    using Stored = SerialValue;
    static void Push(lua_State* L, const SerialValue& value) { PushSerialValue(L, value); }
    static SerialValue Get(lua_State* L, int index) { return ReadSerialValue(L, index); }
};

}  // namespace zef::lua::bind
