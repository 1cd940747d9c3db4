#pragma once
// Host-held references into a Lua runtime: any value (`LuaRef`), a table (`LuaTable`), a
// function (`LuaFunction`), a table bound as a host interface (`LuaInterface`) and a function
// bound as a typed host callback (`LuaCallback<R(A...)>`).
//
// Each is a registry reference shared by its copies; the last copy to go hands the reference
// to the runtime, which releases it in its next maintenance step. When the runtime is
// destroyed or disposed every reference turns dead: `IsAlive()` is false, a callback call
// does nothing (and gives a default result), and the explicit calls of LuaTable, LuaFunction
// and LuaInterface throw LuaError. Nothing ever touches a closed state. Main thread only.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "lua/LuaError.h"
#include "lua/bind/Convert.h"
#include "lua/bind/HostObject.h"
#include "lua/detail/StateHandle.h"

namespace zef::lua {

class LuaRef {
  public:
    LuaRef() = default;

    // A reference to the value at `index` of `L` (inside a bound call or protected body).
    static LuaRef At(lua_State* L, int index);

    // Holds a value and its runtime is neither destroyed nor disposed.
    bool IsAlive() const { return mSlot != nullptr && mSlot->state->IsLive(); }
    explicit operator bool() const { return IsAlive(); }
    // Made by default: refers to nothing (unlike a dead reference, which did).
    bool IsEmpty() const { return mSlot == nullptr; }
    // Pushes the value; nil when empty or dead.
    void Push(lua_State* L) const;
    // The same Lua value (both empty counts as the same).
    friend bool operator==(const LuaRef& a, const LuaRef& b);

  protected:
    friend class LuaInterface;

    struct Slot {
        std::shared_ptr<detail::StateHandle> state;
        int ref;
        Slot(std::shared_ptr<detail::StateHandle> handle, int reference)
            : state(std::move(handle)), ref(reference) {}
        ~Slot() { state->Unref(ref); }
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
    };

    // The per-frame path of interfaces (see StateHandle::CallOwnMethod); false when this
    // reference cannot take it, so the caller goes the general way.
    bool CallOwnMethod(std::string_view name, std::span<const lua_Number> args) const {
        if (!IsAlive()) return false;
        return mSlot->state->CallOwnMethod("LuaInterface::Call", mSlot->ref, name, args);
    }

    // Runs `body` protected in the reference's runtime; throws LuaError when it is dead.
    template <typename Body>
    void Protect(const char* where, Body&& body) const {
        if (!IsAlive()) throw LuaError(std::string("the Lua runtime is destroyed: cannot run ") + where);
        mSlot->state->Protect(where, std::forward<Body>(body));
    }

    std::shared_ptr<Slot> mSlot;
};

namespace bind {

// How the results of a call are read: none for void, several for a tuple.
template <typename R>
struct Results {
    static constexpr int kCount = 1;
    static R Read(lua_State* L, int first) { return R(Converter<R>::Get(L, first)); }
};
template <>
struct Results<void> {
    static constexpr int kCount = 0;
};
template <typename... T>
struct Results<std::tuple<T...>> {
    static constexpr int kCount = sizeof...(T);
    static std::tuple<T...> Read(lua_State* L, int first) {
        return ReadAll(L, first, std::index_sequence_for<T...>{});
    }

  private:
    template <std::size_t... I>
    static std::tuple<T...> ReadAll(lua_State* L, int first, std::index_sequence<I...>) {
        return std::tuple<T...>{T(Converter<T>::Get(L, first + static_cast<int>(I)))...};
    }
};

// Calls the function on top of the stack with `args`; its results, converted, go to `out`.
template <typename R, typename... A>
void CallTop(lua_State* L, std::conditional_t<std::is_void_v<R>, int, std::optional<R>>& out,
             const A&... args) {
    luaL_checkstack(L, static_cast<int>(sizeof...(A)) + Results<R>::kCount + 2, "too many arguments");
    (Push(L, args), ...);
    lua_call(L, static_cast<int>(sizeof...(A)), Results<R>::kCount);
    if constexpr (!std::is_void_v<R>)
        out.emplace(Results<R>::Read(L, lua_gettop(L) - Results<R>::kCount + 1));
}

template <typename R>
using ResultSlot = std::conditional_t<std::is_void_v<R>, int, std::optional<R>>;

template <typename R>
R TakeResult(ResultSlot<R>& slot) {
    if constexpr (!std::is_void_v<R>) return std::move(*slot);
}

}  // namespace bind

class LuaTable : public LuaRef {
  public:
    LuaTable() = default;
    // The table at `index` (inside a bound call or protected body); throws ConversionError
    // for another value.
    static LuaTable At(lua_State* L, int index);

    // The field converted to T; a missing field is nil (use std::optional<T> or LuaRef to
    // accept it). Reads go through metamethods, like a script's `t.key`.
    template <typename T>
    T Get(std::string_view key) const {
        std::optional<T> result;
        Protect("LuaTable::Get", [&](lua_State* L) {
            Push(L);
            lua_pushlstring(L, key.data(), key.size());
            lua_gettable(L, -2);
            result.emplace(ReadField<T>(L, key));
        });
        return std::move(*result);
    }

    template <typename T>
    void Set(std::string_view key, const T& value) const {
        Protect("LuaTable::Set", [&](lua_State* L) {
            Push(L);
            lua_pushlstring(L, key.data(), key.size());
            bind::Push(L, value);
            lua_settable(L, -3);
        });
    }

    // Sets the table's metatable; an empty `metatable` removes it.
    void SetMetatable(const LuaTable& metatable) const;

  private:
    friend class LuaRef;
    template <typename T>
    static T ReadField(lua_State* L, std::string_view key) {
        try {
            return T(bind::Converter<T>::Get(L, -1));
        } catch (const ConversionError& error) {
            throw ConversionError("field '" + std::string(key) + "': " + error.what());
        }
    }
};

class LuaFunction : public LuaRef {
  public:
    LuaFunction() = default;
    static LuaFunction At(lua_State* L, int index);

    // Calls the function; R is void, one result type or a std::tuple of several. A Lua error
    // comes out as LuaError.
    template <typename R = void, typename... A>
    R Call(const A&... args) const {
        bind::ResultSlot<R> result{};
        Protect("LuaFunction::Call", [&](lua_State* L) {
            Push(L);
            bind::CallTop<R>(L, result, args...);
        });
        return bind::TakeResult<R>(result);
    }
};

// A Lua table bound as a host interface: named functions called as methods (the table is
// their first argument). A missing function raises LuaError "no such function NAME".
class LuaInterface {
  public:
    LuaInterface() = default;
    explicit LuaInterface(LuaTable table) : mTable(std::move(table)) {}

    bool IsAlive() const { return mTable.IsAlive(); }
    const LuaTable& Table() const { return mTable; }
    // The table has a function of that name.
    bool Has(std::string_view name) const;

    template <typename R = void, typename... A>
    R Call(std::string_view name, const A&... args) const {
        if constexpr (std::is_void_v<R> && ((std::is_arithmetic_v<A> && !std::is_same_v<A, bool>)&&...)) {
            const std::array<lua_Number, sizeof...(A)> numbers{static_cast<lua_Number>(args)...};
            if (mTable.CallOwnMethod(name, numbers)) return;
        }
        bind::ResultSlot<R> result{};
        bool missing = false;
        mTable.Protect("LuaInterface::Call", [&](lua_State* L) {
            missing = !PushMethod(L, name);
            if (!missing) bind::CallTop<R>(L, result, mTable, args...);
        });
        if (missing) throw LuaError("no such function " + std::string(name));
        return bind::TakeResult<R>(result);
    }

  private:
    // Pushes the table's function `name`; false (nothing to call) when it is not a function.
    bool PushMethod(lua_State* L, std::string_view name) const;

    LuaTable mTable;
};

// A Lua function bound as a host callback of signature R(A...). After the runtime is
// destroyed or disposed, calling it does nothing and gives R's default value.
template <typename Signature>
class LuaCallback;

template <typename R, typename... A>
class LuaCallback<R(A...)> {
  public:
    LuaCallback() = default;
    explicit LuaCallback(LuaFunction function) : mFunction(std::move(function)) {}

    bool IsAlive() const { return mFunction.IsAlive(); }
    explicit operator bool() const { return IsAlive(); }
    const LuaFunction& Function() const { return mFunction; }

    R operator()(A... args) const {
        if (!mFunction.IsAlive()) return R();
        return mFunction.Call<R>(args...);
    }

  private:
    LuaFunction mFunction;
};

namespace bind {

template <>
struct Converter<LuaRef> {
    using Stored = LuaRef;
    static void Push(lua_State* L, const LuaRef& value) { value.Push(L); }
    static LuaRef Get(lua_State* L, int index) { return LuaRef::At(L, index); }
};

template <>
struct Converter<LuaTable> {
    using Stored = LuaTable;
    static void Push(lua_State* L, const LuaTable& value) { value.Push(L); }
    static LuaTable Get(lua_State* L, int index) { return LuaTable::At(L, index); }
};

template <>
struct Converter<LuaFunction> {
    using Stored = LuaFunction;
    static void Push(lua_State* L, const LuaFunction& value) { value.Push(L); }
    static LuaFunction Get(lua_State* L, int index) { return LuaFunction::At(L, index); }
};

template <>
struct Converter<LuaInterface> {
    using Stored = LuaInterface;
    static void Push(lua_State* L, const LuaInterface& value) { value.Table().Push(L); }
    static LuaInterface Get(lua_State* L, int index) { return LuaInterface(LuaTable::At(L, index)); }
};

template <typename R, typename... A>
struct Converter<LuaCallback<R(A...)>> {
    using Stored = LuaCallback<R(A...)>;
    static void Push(lua_State* L, const Stored& value) { value.Function().Push(L); }
    static Stored Get(lua_State* L, int index) {
        if (lua_isnoneornil(L, index)) return {};
        return Stored(LuaFunction::At(L, index));
    }
};

// A host callback parameter filled from a Lua function (nil gives an empty one).
template <typename R, typename... A>
struct Converter<std::function<R(A...)>> {
    using Stored = std::function<R(A...)>;
    static Stored Get(lua_State* L, int index) {
        if (lua_isnoneornil(L, index)) return {};
        return LuaCallback<R(A...)>(LuaFunction::At(L, index));
    }
};

}  // namespace bind
}  // namespace zef::lua
