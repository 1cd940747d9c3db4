#pragma once
// The generated lua_CFunctions behind bound functions: they convert the Lua arguments to the
// host function's parameter types, call it and push its results.
//
// Parameters: any type with a Converter; `T&`, `T*` and `std::shared_ptr<T>` of an exported
// class take the Lua object (kept alive for the call). `T&` and `std::shared_ptr<T>` refuse
// nil with "bad argument #N to 'Class.Function' (T expected, got nil)"; only `T*` and
// `std::optional<std::shared_ptr<T>>` let nil through, as null. A non-const `X&` of a value
// type is an in-out parameter (read from its argument, nil giving X{}, and returned after the
// function's own results); `lua_State*` receives the state and takes no argument.
// Results: void, one value, or a std::tuple of several. A `T&` or `T*` of an exported class is
// handed over as that object; a `const T&` of a copyable class is copied.
#include <lua.hpp>

#include <array>
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "lua/LuaRef.h"
#include "lua/bind/Convert.h"
#include "lua/bind/HostObject.h"

namespace zef::lua::bind {

template <typename F>
struct FunctionTraits : FunctionTraits<decltype(&F::operator())> {};
template <typename R, typename... A>
struct FunctionTraits<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <typename R, typename... A>
struct FunctionTraits<R (*)(A...) noexcept> : FunctionTraits<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct FunctionTraits<R (C::*)(A...) const> : FunctionTraits<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct FunctionTraits<R (C::*)(A...)> : FunctionTraits<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct FunctionTraits<R (C::*)(A...) const noexcept> : FunctionTraits<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct FunctionTraits<R (C::*)(A...) noexcept> : FunctionTraits<R (*)(A...)> {};

// A member function as a callable taking the object first, typed as the exported class T
// (which may inherit the member from a class that is not exported).
template <typename T, typename C, typename R, typename... A>
auto AsMethod(R (C::*member)(A...) const) {
    return [member](const T& self, A... args) -> R { return (self.*member)(std::forward<A>(args)...); };
}
template <typename T, typename C, typename R, typename... A>
auto AsMethod(R (C::*member)(A...)) {
    return [member](T& self, A... args) -> R { return (self.*member)(std::forward<A>(args)...); };
}
template <typename T, typename C, typename R, typename... A>
auto AsMethod(R (C::*member)(A...) const noexcept) {
    return [member](const T& self, A... args) -> R { return (self.*member)(std::forward<A>(args)...); };
}
template <typename T, typename C, typename R, typename... A>
auto AsMethod(R (C::*member)(A...) noexcept) {
    return [member](T& self, A... args) -> R { return (self.*member)(std::forward<A>(args)...); };
}
template <typename T, typename F>
requires(!std::is_member_function_pointer_v<F>) F AsMethod(F callable) {
    return callable;
}

// The callable and its name ("Engine.GameObject.Find"), for error messages.
template <typename F>
struct Bound {
    F callable;
    std::string name;
};

[[noreturn]] void ThrowBadArgument(int position, const std::string& function, const char* problem);

// Objects taken by reference or by shared pointer must be there: nil is refused with an error
// naming the argument. A function that means to accept nil takes a `T*` or a
// `std::optional<std::shared_ptr<T>>`.
template <typename T>
constexpr bool kIsSharedObject = false;
template <typename T>
constexpr bool kIsSharedObject<std::shared_ptr<T>> = HostObjectType<std::remove_const_t<T>>;

template <typename P>
struct Param {
    using Value = std::remove_cvref_t<P>;
    static constexpr bool kInjected = false;
    static constexpr bool kObjectRef = std::is_lvalue_reference_v<P> && HostObjectType<Value>;
    static constexpr bool kOutput = std::is_lvalue_reference_v<P> &&
                                    !std::is_const_v<std::remove_reference_t<P>> && !HostObjectType<Value>;
    using Conv = std::conditional_t<kObjectRef, Converter<Value*>, Converter<Value>>;
    using Stored = typename Conv::Stored;

    static Stored Get(lua_State* L, int index) {
        if constexpr (kObjectRef) {
            auto ref = Conv::Get(L, index);
            if (ref.object == nullptr) ThrowExpected(L, index, InfoOf<Value>().name.c_str());
            return ref;
        } else if constexpr (kIsSharedObject<Value>) {
            auto object = Conv::Get(L, index);
            if (object == nullptr)
                ThrowExpected(L, index,
                              InfoOf<std::remove_const_t<typename Value::element_type>>().name.c_str());
            return object;
        } else if constexpr (kOutput) {
            if (lua_isnoneornil(L, index)) return Stored{};
            return Conv::Get(L, index);
        } else {
            return Conv::Get(L, index);
        }
    }
    static decltype(auto) Pass(Stored& stored) {
        if constexpr (std::is_lvalue_reference_v<P>) {
            return static_cast<P>(stored);
        } else {
            return static_cast<P>(std::move(stored));
        }
    }
};

template <>
struct Param<lua_State*> {
    static constexpr bool kInjected = true;
    static constexpr bool kOutput = false;
    using Stored = lua_State*;
    static lua_State* Get(lua_State* L, int) { return L; }
    static lua_State* Pass(lua_State* L) { return L; }
};

// Stack position of each parameter, counted from the first argument (injected ones take none).
template <typename... P>
constexpr std::array<int, sizeof...(P)> ArgumentOffsets() {
    std::array<int, sizeof...(P)> offsets{};
    int next = 0;
    std::size_t position = 0;
    ((offsets[position++] = Param<P>::kInjected ? 0 : next++), ...);
    return offsets;
}

// How many Lua arguments a function of these parameters reads.
template <typename... P>
constexpr int ArgumentCount(std::tuple<P...>*) {
    return (0 + ... + (Param<P>::kInjected ? 0 : 1));
}

template <typename P>
typename Param<P>::Stored GetArgument(lua_State* L, int index, int shownPosition,
                                      const std::string& function) {
    try {
        return Param<P>::Get(L, index);
    } catch (const ConversionError& error) {
        ThrowBadArgument(shownPosition, function, error.what());
    }
}

template <typename T>
constexpr bool kIsTuple = false;
template <typename... T>
constexpr bool kIsTuple<std::tuple<T...>> = true;

template <typename R>
int PushResult(lua_State* L, R&& result) {
    using Value = std::remove_cvref_t<R>;
    if constexpr (kIsTuple<Value>) {
        std::apply([L](const auto&... items) { (Push(L, items), ...); }, result);
        return static_cast<int>(std::tuple_size_v<Value>);
    } else if constexpr (std::is_lvalue_reference_v<R> && HostObjectType<Value> &&
                         (!std::is_const_v<std::remove_reference_t<R>> ||
                          !std::is_copy_constructible_v<Value>)) {
        PushRaw(L, &result);
        return 1;
    } else {
        Converter<Value>::Push(L, result);
        return 1;
    }
}

// Converts the arguments from `first` on, calls `call` with them and pushes the results.
template <typename R, typename... P, typename Call, std::size_t... I>
int InvokeWith(lua_State* L, const std::string& name, [[maybe_unused]] int first,
               [[maybe_unused]] int shownBase, Call&& call, std::index_sequence<I...>) {
    [[maybe_unused]] constexpr auto offsets = ArgumentOffsets<P...>();
    std::tuple<typename Param<P>::Stored...> stored{
        GetArgument<P>(L, first + offsets[I], shownBase + offsets[I], name)...};
    int results = 0;
    if constexpr (std::is_void_v<R>) {
        call(Param<P>::Pass(std::get<I>(stored))...);
    } else {
        results = PushResult<R>(L, call(Param<P>::Pass(std::get<I>(stored))...));
    }
    (
        [&] {
            if constexpr (Param<P>::kOutput) {
                Push(L, std::get<I>(stored));
                ++results;
            }
        }(),
        ...);
    return results;
}

template <typename R, typename... P, typename Call>
int Invoke(lua_State* L, const std::string& name, int first, int shownBase, Call&& call, std::tuple<P...>*) {
    return InvokeWith<R, P...>(L, name, first, shownBase, std::forward<Call>(call),
                               std::index_sequence_for<P...>{});
}

// A static function: upvalue 1 is its Bound<F>.
template <typename F>
int CallStatic(lua_State* L) {
    auto& bound = *static_cast<Bound<F>*>(lua_touserdata(L, lua_upvalueindex(1)));
    using Traits = FunctionTraits<F>;
    return Invoke<typename Traits::Result>(
        L, bound.name, 1, 1,
        [&](auto&&... args) -> decltype(auto) {
            return bound.callable(std::forward<decltype(args)>(args)...);
        },
        static_cast<typename Traits::Args*>(nullptr));
}

template <typename S>
using SelfClass = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<S>>>;

template <typename F, typename R, typename S, typename... P>
int CallMethodOf(lua_State* L, Bound<F>& bound, std::tuple<S, P...>*) {
    using T = SelfClass<S>;
    std::shared_ptr<void> keep;
    T* self = static_cast<T*>(GetSelf(L, InfoOf<T>(), keep));
    auto call = [&](auto&&... args) -> decltype(auto) {
        if constexpr (std::is_pointer_v<S>) {
            return bound.callable(self, std::forward<decltype(args)>(args)...);
        } else {
            return bound.callable(*self, std::forward<decltype(args)>(args)...);
        }
    };
    return Invoke<R>(L, bound.name, 2, 1, call, static_cast<std::tuple<P...>*>(nullptr));
}

// An instance function (its first parameter is the object): upvalue 1 is its Bound<F>,
// upvalue 2 the metatable of the class whose method table holds the closure.
template <typename F>
int CallMethod(lua_State* L) {
    auto& bound = *static_cast<Bound<F>*>(lua_touserdata(L, lua_upvalueindex(1)));
    using Traits = FunctionTraits<F>;
    return CallMethodOf<F, typename Traits::Result>(L, bound, static_cast<typename Traits::Args*>(nullptr));
}

}  // namespace zef::lua::bind
