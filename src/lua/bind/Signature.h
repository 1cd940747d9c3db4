/*
 * Turns a callable's C++ type into a Signature without calling it. SignatureOf takes the result
 * and parameter types from FunctionTraits, and DescribeSignature records the results, then runs
 * AddParam over the parameters in order. Each type goes through DescribeType to TypeOf, whose
 * specializations call DescribeType again for what they hold, so nested types become nested
 * TypeRefs.
 */
#pragma once
// The binding builder's description of a C++ signature as the scripts see it
// (bind/SignatureTypes.h), computed from the types alone.
#include <lua.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "lua/LuaRef.h"
#include "lua/bind/Invoke.h"
#include "lua/bind/SignatureTypes.h"

namespace zef::lua::bind {

// Declared ahead because DescribeType names it, while the specializations below call DescribeType
// in turn.
template <typename T>
struct TypeOf;

inline TypeRef Plain(TypeRef::Kind kind, std::type_index type = typeid(void)) {
    TypeRef plain;
    plain.kind = kind;
    plain.type = type;
    return plain;
}
// An optional, a list or a map of `item`.
inline TypeRef Holding(TypeRef::Kind kind, TypeRef item) {
    TypeRef holding = Plain(kind);
    holding.items.push_back(std::move(item));
    return holding;
}

template <typename T>
TypeRef DescribeType() {
    // Drops the reference and const first, so const std::string& and std::string find the same
    // description.
    return TypeOf<std::remove_cvref_t<T>>::Get();
}

// The order of the tests matters. bool is also an integral type, and strings and the Lua handle
// types are classes, so each must be matched before the wider test that would take it. A plain
// LuaRef is kept out of the class test and ends as Any.
template <typename T>
struct TypeOf {
    static TypeRef Get() {
        using K = TypeRef::Kind;
        if constexpr (std::is_void_v<T>) {
            return Plain(K::Nil);
        } else if constexpr (std::is_same_v<T, bool>) {
            return Plain(K::Boolean);
        } else if constexpr (std::is_integral_v<T>) {
            return Plain(K::Integer);
        } else if constexpr (std::is_floating_point_v<T>) {
            return Plain(K::Number);
        } else if constexpr (std::is_enum_v<T>) {
            return Plain(K::Enum, typeid(T));
        } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> ||
                             std::is_same_v<T, const char*> || std::is_same_v<T, std::filesystem::path>) {
            return Plain(K::String);
        } else if constexpr (std::is_same_v<T, LuaTable> || std::is_same_v<T, LuaInterface>) {
            return Plain(K::Table);
        } else if constexpr (std::is_same_v<T, LuaFunction>) {
            return Plain(K::Function);
        } else if constexpr (std::is_class_v<T> && !std::is_same_v<T, LuaRef>) {
            return Plain(K::Object, typeid(T));
        } else {
            return Plain(K::Any);
        }
    }
};

template <typename T>
struct TypeOf<T*> {
    // A pointer is described as what it points to, so the description does not say that it may be
    // null.
    static TypeRef Get() { return DescribeType<T>(); }
};
template <typename T>
struct TypeOf<std::shared_ptr<T>> {
    static TypeRef Get() { return DescribeType<T>(); }
};
template <typename T>
struct TypeOf<std::optional<T>> {
    // Nesting is kept: an optional vector of int becomes Optional holding Array holding Integer.
    static TypeRef Get() { return Holding(TypeRef::Kind::Optional, DescribeType<T>()); }
};
template <typename T>
struct TypeOf<std::vector<T>> {
    static TypeRef Get() { return Holding(TypeRef::Kind::Array, DescribeType<T>()); }
};
template <typename T>
struct TypeOf<std::map<std::string, T>> {
    static TypeRef Get() { return Holding(TypeRef::Kind::Map, DescribeType<T>()); }
};

template <typename R>
std::vector<TypeRef> DescribeResults() {
    // A void function gets an empty result list. DescribeType<void> would instead record one
    // result of kind Nil.
    if constexpr (std::is_void_v<R>) {
        return {};
    } else {
        return {DescribeType<R>()};
    }
}
// The pointer serves to deduce R and is never read, so callers pass null. A tuple of int and
// std::string gives two results, Integer and String.
template <typename... R>
std::vector<TypeRef> DescribeTupleResults(std::tuple<R...>*) {
    return {DescribeType<R>()...};
}

template <typename R, typename... A>
TypeRef DescribeCallback() {
    TypeRef callback = Plain(TypeRef::Kind::Function);
    // For a function type bool(int), items becomes {Integer} and results {Boolean}.
    callback.items = {DescribeType<A>()...};
    callback.results = DescribeResults<R>();
    return callback;
}
template <typename R, typename... A>
struct TypeOf<std::function<R(A...)>> {
    static TypeRef Get() { return DescribeCallback<R, A...>(); }
};
template <typename R, typename... A>
struct TypeOf<LuaCallback<R(A...)>> {
    static TypeRef Get() { return DescribeCallback<R, A...>(); }
};

// A parameter as the scripts see it: the state is injected and takes no argument; an in-out
// parameter is also given back after the function's own results (bind/Invoke.h).
template <typename P>
void AddParam(Signature& signature) {
    if constexpr (Param<P>::kInjected) {
        signature.readsArguments = true;
    } else {
        signature.params.push_back({"", DescribeType<P>()});
        // A function returning bool with one in-out integer ends with the results Boolean,
        // Integer, and the integer is still listed as a parameter.
        if constexpr (Param<P>::kOutput) signature.results.push_back(DescribeType<P>());
    }
}

template <typename R, typename... A>
Signature DescribeSignature(std::tuple<A...>*) {
    Signature signature;
    // The results are assigned before the AddParam fold, which appends to them; assigning
    // afterwards would discard the in-out entries.
    if constexpr (kIsTuple<std::remove_cvref_t<R>>) {
        signature.results = DescribeTupleResults(static_cast<std::remove_cvref_t<R>*>(nullptr));
    } else {
        signature.results = DescribeResults<R>();
    }
    (AddParam<A>(signature), ...);
    return signature;
}

// The signature of a callable as bound; for a method, the object (its first parameter) is
// the receiver, not an argument.
template <typename F, bool kMethod>
Signature SignatureOf() {
    using Traits = FunctionTraits<F>;
    Signature signature = DescribeSignature<typename Traits::Result>(static_cast<typename Traits::Args*>(nullptr));
    // Relies on the receiver having been recorded as the first parameter. With an empty list the
    // erase would be undefined, so kMethod must be set just for callables that take the object
    // first.
    if constexpr (kMethod) signature.params.erase(signature.params.begin());
    return signature;
}

}  // namespace zef::lua::bind
